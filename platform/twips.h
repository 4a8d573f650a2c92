// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRect>
#include <cmath>

// The design measures everything in twips. Fifteen of them make one device-independent
// pixel (96 dpi), so Qt's high-DPI scaling scales the whole window together.
inline constexpr double TwipsPerPixel = 15.0;

inline constexpr double twipsToPixels(double twips)
{
    return twips / TwipsPerPixel;
}

inline int twipsToWholePixels(double twips)
{
    return int(std::lround(twips / TwipsPerPixel));
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToWholePixels(left), twipsToWholePixels(top),
                 twipsToWholePixels(width), twipsToWholePixels(height));
}

inline QPointF twipsPoint(double x, double y)
{
    return QPointF(twipsToPixels(x), twipsToPixels(y));
}
