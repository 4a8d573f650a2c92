// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"
#include "dialogs.h"
#include "form1.h"
#include "settingsstore.h"

#include <QApplication>

// Starts the program and returns the event loop's exit code; dialogs and settings, declared before
// the window, are destroyed after it.
int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    setUpApplication(application);
    QtDialogs dialogs;
    QtSettingsStore settings;
    Form1 window(dialogs, settings);
    window.show();
    return application.exec();
}
