// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the window system tells the program where its top-level windows are on the screen
// and lets it place them. X11 does. Wayland keeps that to the compositor: there a window's
// position as Qt reports it is no place on the screen, and a window asked to move stays put.
bool windowPositionsKnown();
