// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

class QWidget;

// The two clear commands of the main window: the button "очистить" and the menu command
// "очистка". Each puts one blank into its fields, in its own order, then hides the shape
// marker. The working values, the drawings, the caption and the picture stay as they are.
enum class ClearCommand { Button, Menu };

// The controls that the command blanks, in the order it blanks them.
std::span<const char *const> clearedFields(ClearCommand command);

// Runs the command on the window that holds the controls.
void runClearCommand(ClearCommand command, QWidget *window);
