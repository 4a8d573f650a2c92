// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// frmAbout: a small fixed window with the program's icon, the credits, an etched separator
// and an OK button. It is modeless and has no owner, so the main window stays usable while
// it is open; it has no taskbar button of its own. OK, Enter, Esc and the close button
// destroy it; the next "об авторе" builds and loads a new one.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    // The Click handler of "об авторе": brings the open About window to the front, or
    // creates, loads and shows one when there is none.
    static AboutWindow *openOrRaise();

    // The credits: what the program is and where it comes from.
    static QString credits();

private:
    AboutWindow();
    void createControls();
    // The window's Load handler.
    void load();
    // Restored if minimised, above the other windows, with the keyboard focus.
    void bringToFront();
};
