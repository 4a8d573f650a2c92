// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start, line for line as main.cpp, ended at the window's first paint.
#include "application.h"
#include "dialogs.h"
#include "firstpaintquit.h"
#include "form1.h"
#include "settingsstore.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication(application);
    QtDialogs dialogs;
    QtSettingsStore settings;
    Form1 window(dialogs, settings);
    new FirstPaintQuit(&window);
    window.show();
    return application.exec();
}
