// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/devicecontext.h"

#include <QByteArrayView>
#include <QFont>
#include <QList>
#include <QPainter>
#include <QString>
#include <QTransform>

#include <optional>

// Text as GDI lays it out: the bytes of a record read in the font's character set, the font
// made to the size the mapping gives it, each character at the advance the writer gave, and
// the run placed and turned about its reference point by the text alignment and escapement.
// What text costs and where it leaves the current position stay with the playback.
namespace metafile {

// Bytes in a font's character set as text.
QString decodeText(QByteArrayView bytes, int charset);

// The text with each control character, noncharacter and lone surrogate as a space. No
// font's list of characters names these, yet some fonts draw them: which font Qt picks for
// one would depend on which fonts earlier text happened to load, and the same picture would
// come out otherwise the first time. GDI shows them as nothing or as an empty box.
QString withoutUnshowable(QString text);

// A run of text laid out in picture pixels, about its reference point.
struct TextLayout {
    QFont font;
    double ascent = 0;
    double descent = 0;
    double height = 0;     // of a line in this font
    bool spaced = false;   // each character at its own advance
    QList<double> offsets; // where each character starts along the baseline, when spaced
    double width = 0;      // the run's advance
    QPointF start;         // the baseline's start from the reference point, before turning
    double angle = 0;      // degrees, counter-clockwise on the picture
    double scaleX = 0;     // picture pixels per logical unit along the baseline
};

TextLayout layOutText(const QString &text, const QList<double> &advances, const DeviceContext &dc,
                      const QTransform &toPixels);

// Paints the run at the reference point at, in the context's text colour and, when its
// background is opaque, on the background colour; clip, in picture pixels, cuts it.
void drawText(QPainter &painter, const TextLayout &layout, const QString &text, QPointF at,
              const std::optional<QRectF> &clip, const DeviceContext &dc);

} // namespace metafile
