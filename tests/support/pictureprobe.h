// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QString>

// A pixel a picture must have: where, and its colour (alpha 0: nothing painted there).
struct Probe {
    QPoint at;
    QRgb colour;
};
Q_DECLARE_METATYPE(Probe)
Q_DECLARE_METATYPE(QList<Probe>)

inline constexpr QRgb Nothing = 0;
inline constexpr QRgb Red = 0xFFFF0000, Green = 0xFF00FF00, Blue = 0xFF0000FF, Yellow = 0xFFFFFF00;
inline constexpr QRgb White = 0xFFFFFFFF, Black = 0xFF000000;

// Empty when every probe holds; otherwise which ones do not, and what is there instead.
QString checkProbes(const QImage &image, const QList<Probe> &probes);

// Renders the metafile; empty when it gave a whole picture and every probe holds.
QString renderProblems(const QByteArray &metafile, const QList<Probe> &probes);

// Renders the metafile cut after every step bytes; empty when each cut gave a clean result:
// either a picture of the whole file's size, with a notice unless it is the whole picture,
// or a refusal with a reason, never both or neither.
QString cutProblems(const QByteArray &metafile, int step);

// Whether the picture has a pixel of this colour (give or take a little) inside the box.
bool hasColourIn(const QImage &image, QRect box, QRgb colour);
