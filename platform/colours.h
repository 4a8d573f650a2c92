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
