// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QApplication;
class QWidget;

// The program from its start to its end: the application set up, the main window created
// and shown, the event loop run. Returns the program's exit code. The benchmarks start the
// program through this too; beforeShow sees the main window just before it is shown.
int runProgram(QApplication &application, const std::function<void(QWidget &)> &beforeShow = {});
