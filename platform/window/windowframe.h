// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

// The window's frame on the screen as the window manager has it now, in the window's own
// pixels. Qt keeps the frame's margins from the last change of the window's size, read
// then from the window manager, which may not yet have published the new ones: right
// after a maximise they can still be the normal window's (openbox), and the frame then
// lies a pixel off the screen on every side. On X11 the margins are read afresh;
// elsewhere Qt's frame is the best there is.
QRect currentFrameGeometry(const QWidget *window);
