// SPDX-License-Identifier: GPL-3.0-or-later
#include "program.h"

#include "application.h"
#include "dialogs.h"
#include "form1.h"
#include "settingsstore.h"

#include <QApplication>

int runProgram(QApplication &application, const std::function<void(QWidget &)> &beforeShow)
{
    setUpApplication(application);
    QtDialogs dialogs;
    QtSettingsStore settings;
    Form1 window(dialogs, settings);
    if (beforeShow)
        beforeShow(window);
    window.show();
    return QApplication::exec();
}
