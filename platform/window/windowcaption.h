// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// Gives a window the caption a user typed, shown in its title bar as typed: "[*]" is no
// place for a modified mark, and an empty caption leaves the title bar empty. (Qt puts the
// application's name in a title bar whose title is empty; the window's own title then is
// one blank, while its caption, as the program and a screen reader know it, stays empty.)
void setWindowCaption(QWidget *window, const QString &caption);
