// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// The About window, object name "frmAbout": a small fixed window with the program's icon,
// the credits, an etched separator and an OK button. It is modeless and has no owner, so the
// main window stays usable while it is open; it has no taskbar button of its own. OK, Enter, Esc and the close button
// destroy it; the next "об авторе" builds and titles a new one.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    // What "об авторе" does: brings the open About window to the front, or creates, titles
    // and shows one when there is none.
    static AboutWindow *openOrRaise();

    // The credits: what the program is and where it comes from.
    static QString credits();

private:
    AboutWindow();
    void createControls();
    // The caption "About " and the program's name, set once, when the window is made.
    void setProgramTitle();
    // Restored if minimised, above the other windows, with the keyboard focus.
    void bringToFront();
};
