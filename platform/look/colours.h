// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

// Colours of the design are 0x00BBGGRR: red in the low byte.
inline QColor bgrColour(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The classic desktop's numbered system colours.
enum class SystemColour {
    ActiveTitleBar = 2,
    WindowText = 8,
    InactiveBorder = 11,
    ApplicationWorkspace = 12,
    Highlight = 13,
    ButtonShadow = 16,
};

// Those with a palette role come from the palette; the others keep their classic values.
QColor systemColour(SystemColour colour, const QPalette &palette);

// How well one colour stands out against the other, from 1 (not at all) to 21 (black on
// white), as the usual contrast rules measure it.
double contrastRatio(const QColor &one, const QColor &other);

// Black or white, whichever reads better on this back colour: at least 4.58 : 1 on any.
QColor captionColourOn(const QColor &back);

// The nearest colour to this one that stands out from back by at least the ratio: itself
// where it does already, otherwise the least mix of it with black or white (whichever reads
// better on back) that does, and that end itself where no mix does.
QColor standingOutFrom(const QColor &back, const QColor &colour, double ratio);

// Whether the design's own colours are drawn as they are on this back colour: on one at
// least as light as the classic desktop's light grey, the window they were picked for.
bool keepsDesignColours(const QColor &back);

// A fixed colour of the design as it is drawn on back. On a light back, itself. On a darker
// one (a dark desktop theme), the nearest colour that stands out from back as much as the
// design's does from the light grey, and never less than 3 : 1: the darkest of the design's
// lines stays the one that stands out most, and each keeps its hue.
QColor designColourOn(const QColor &back, const QColor &design);

// The palette of a control with its own back colour: that colour behind it, the caption in
// black or white, whichever reads better on it. On a dark desktop theme the theme's dark fill
// of the option buttons' indicator would sink into the darker back colours: there it stands
// out from the back colour by 3 : 1, its dot in black or white on it.
QPalette paletteOnBackColour(const QPalette &palette, const QColor &back);
