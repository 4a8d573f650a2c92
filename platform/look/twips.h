// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRect>

// The design measures everything in twips. Fifteen of them make one device-independent
// pixel (96 dpi), so Qt's high-DPI scaling scales the whole window together.
inline constexpr double TwipsPerPixel = 15.0;

inline constexpr double twipsToPixels(double twips)
{
    return twips / TwipsPerPixel;
}

// Rounded to the nearest pixel in whole numbers: a whole number of twips never lies halfway
// between two pixels, so this is the nearest pixel exactly, and the window's start runs no
// floating-point library code to place its controls.
inline constexpr int twipsToWholePixels(int twips)
{
    constexpr int perPixel = int(TwipsPerPixel);
    const int half = perPixel / 2;
    return twips >= 0 ? (twips + half) / perPixel : -((-twips + half) / perPixel);
}

inline constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToWholePixels(left), twipsToWholePixels(top), twipsToWholePixels(width),
                 twipsToWholePixels(height));
}

inline QPointF twipsPoint(double x, double y)
{
    return QPointF(twipsToPixels(x), twipsToPixels(y));
}
