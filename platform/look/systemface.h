// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The font with its family named by the face that the system draws it in, where the family
// is one of fontconfig's generic names ("Sans Serif", "Serif", "Monospace", as Qt's plain
// desktop theme gives the desktop's font). Qt finds such a family in no font file and sorts
// every font of the system for one to fall back on, each time a size or a script of it is
// first drawn; named by its face, the same face is found at once and draws the same. Any
// other font comes back as it is.
QFont withSystemFace(const QFont &font);
