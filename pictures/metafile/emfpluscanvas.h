// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/emfplusobjects.h"

#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <functional>

namespace metafile {

// What the EMF+ player paints on: the picture of the EMF player that carries it, with that
// picture's share of work, so that both record sets draw under one budget.
class EmfPlusCanvas
{
public:
    virtual ~EmfPlusCanvas() = default;

    // Whether the picture could be made, and takes painting.
    virtual bool plusPaintable() const = 0;
    // Paints with draw over the picture, clipped to clip in picture pixels (null: not
    // clipped); the painter is as it was again afterwards.
    virtual void plusPaint(const QRegion *clip, const std::function<void(QPainter &)> &draw) = 0;
    virtual QSize plusSize() const = 0;
    // Reference device pixels to picture pixels.
    virtual QTransform plusDeviceToPicture() const = 0;
    // Takes work from the budget; false once it is spent, and nothing more is painted.
    virtual bool plusSpend(double work) = 0;
    virtual bool plusExhausted() const = 0;
    // Takes from the budget what the rasterizer adds to the fill of a shape in picture pixels,
    // smoothed or on whole pixels; false once it is spent.
    virtual bool plusRasterized(const QPainterPath &pixels, bool smooth) = 0;
    virtual void plusDrawn(const QRectF &pixels) = 0;
    // Another metafile inside this one drawn as a picture, out of this one's budget; null
    // when it cannot be drawn or this picture may not draw such.
    virtual PlusImage plusEmbeddedPicture(QByteArrayView metafile) = 0;
};

} // namespace metafile
