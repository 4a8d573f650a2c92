// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QString>

// A pixel a picture must have: where, and its colour (alpha 0: nothing painted there).
struct Probe
{
    QPoint at;
    QRgb colour;
};
Q_DECLARE_METATYPE(Probe)
Q_DECLARE_METATYPE(QList<Probe>)

inline constexpr QRgb kNothing = 0;

// Empty when every probe holds; otherwise which ones do not, and what is there instead.
QString checkProbes(const QImage &image, const QList<Probe> &probes);

// Whether the picture has a pixel of this colour (give or take a little) inside the box.
bool hasColourIn(const QImage &image, QRect box, QRgb colour);
