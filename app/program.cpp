// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QClipboard>

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define TAVRIN_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIN_LEAK_CHECK 1
#endif
#endif
#ifdef TAVRIN_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The event loop is over and nothing of the program's is left to keep: the settings are
// on disk before the main window goes away. Taking the windows, fonts and the display
// connection apart one by one would only make the user wait for the process to end; the
// system frees them all at once. Text the user copied is the exception: Qt hands it to the
// clipboard manager as the application is destroyed, so that it outlives the program.
void endWithoutTearingDown(int code)
{
    if (QGuiApplication::clipboard()->ownsClipboard())
        return;
    std::fflush(nullptr);
#ifdef TAVRIN_LEAK_CHECK
    // What the program still holds is reachable and no leak; anything lost so far is reported.
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}

} // namespace

int runProgram(QApplication &application, const std::function<void(QWidget &)> &beforeShow)
{
    setUpApplication(application);
    QtDialogs dialogs;
    QtSettingsStore settings;
    MainWindow window(dialogs, settings);
    if (beforeShow)
        beforeShow(window);
    window.show();
    const int code = QApplication::exec();
    endWithoutTearingDown(code);
    return code;
}
