// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start, through the same function as main.cpp, ended at the window's
// first paint.
#include "app/program.h"
#include "firstpaintquit.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    return runProgram(application, [](QWidget &window) { new FirstPaintQuit(&window); });
}
