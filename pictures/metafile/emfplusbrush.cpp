// SPDX-License-Identifier: GPL-3.0-or-later
// Brushes: a colour, a hatch, a texture, or a linear or path gradient.
#include "pictures/metafile/emfplusobjects.h"

#include "pictures/metafile/emfplusfields.h"
#include "pictures/metafile/emfplusnumbers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace metafile {
namespace {

using emfplus::objectField;
using emfplus::readObjectTransform;

// Turns a stored brush into a QBrush. EmfPlusObjects::brush reads the type and passes the reader
// on to the code for that kind, which takes its fields strictly in stored order: optional parts,
// present only when their flag is set, shift everything after them. Gradient geometry and
// transforms come through objectField, so a non-finite float counts as 0. Wrap modes become
// gradient spreads here, and a value outside the four tiling modes, Clamp included, pads with the
// end colours.
QGradient::Spread spreadFor(std::int32_t wrap)
{
    switch (wrap) {
    case emfplus::Tile: return QGradient::RepeatSpread;
    case emfplus::TileFlipX:
    case emfplus::TileFlipY:
    case emfplus::TileFlipXY: return QGradient::ReflectSpread;
    default: return QGradient::PadSpread;
    }
}

QBrush hatchBrush(std::uint32_t style, const QColor &fore, const QColor &back)
{
    static const Qt::BrushStyle styles[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // The hatch on its background, as an 8 × 8 tile.
    QImage tile(8, 8, QImage::Format_ARGB32_Premultiplied);
    tile.fill(back);
    QPainter p(&tile);
    // The comparison keeps the index inside the six-entry table; any higher style gets the one
    // dense pattern instead.
    p.fillRect(tile.rect(), QBrush(fore, style < emfplus::GdiHatchStyles ? styles[style] : Qt::Dense4Pattern));
    p.end();
    return QBrush(tile);
}

// A gradient along the top of its rectangle, in two colours or in preset stops.
QBrush linearGradient(RecordReader &r)
{
    const std::uint32_t flags = r.u32();
    const std::int32_t wrap = r.i32();
    const QRectF box = EmfPlusObjects::rect(r, false);
    const QColor start = EmfPlusObjects::colour(r.u32()), end = EmfPlusObjects::colour(r.u32());
    // These eight bytes are passed over unused, so that the optional transform and stops are read
    // from their own place.
    r.skip(8);
    QTransform t;
    if (flags & emfplus::BrushDataTransform)
        t = readObjectTransform(r);
    // Only the top edge sets the axis: a box at x 10 with width 100 runs from 10 to 110, and its
    // height has no effect. Any slant has to come from the transform.
    QLinearGradient gradient(box.topLeft(), box.topRight());
    gradient.setSpread(spreadFor(wrap));
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    if (flags & emfplus::BrushDataPresetColors) {
        const qint64 count = r.u32();
        // Each stop takes 8 bytes, a float and a colour, so 3 stops need 24 left. A count that
        // fails the test leaves the two-colour gradient in place.
        if (count > 0 && count <= 256 && count * 8 <= r.remaining()) {
            QList<double> positions;
            // All positions are stored before all colours, hence two loops rather than one.
            for (qint64 i = 0; i < count; ++i)
                positions.append(objectField(r.f32()));
            QGradientStops stops;
            for (qint64 i = 0; i < count; ++i)
                stops.append({std::clamp(positions[i], 0.0, 1.0), EmfPlusObjects::colour(r.u32())});
            // This replaces the two stops set above.
            gradient.setStops(stops);
        }
    }
    QBrush result(gradient);
    result.setTransform(t);
    // Data that ran out gives the plain start colour rather than a gradient built from partial
    // fields.
    return r.ok() ? result : QBrush(start);
}

// A gradient from a centre out to a boundary.
QBrush pathGradient(RecordReader &r)
{
    const std::uint32_t flags = r.u32();
    const std::int32_t wrap = r.i32();
    const QColor centreColour = EmfPlusObjects::colour(r.u32());
    const double cx = objectField(r.f32()), cy = objectField(r.f32());
    const qint64 count = r.u32();
    if (!r.ok() || count > 4096 || count * 4 > r.remaining())
        return QBrush(centreColour);
    // One surround colour is kept, the first; the others are read only to move past them. With a
    // count of 0 the centre colour serves for both ends.
    QColor surround = centreColour;
    for (qint64 i = 0; i < count; ++i) {
        const QColor c = EmfPlusObjects::colour(r.u32());
        if (i == 0)
            surround = c;
    }
    QPolygonF boundary;
    if (flags & emfplus::BrushDataPath) {
        const qint64 size = r.i32();
        // The path gets a reader over its own bytes, so however much of them it uses, the
        // transform is still read after the whole block.
        RecordReader inner(r.bytes(size));
        boundary = EmfPlusObjects::path(inner).toFillPolygon();
    } else {
        const qint64 points = r.i32();
        boundary = EmfPlusObjects::points(r, points, 0);
    }
    QTransform t;
    if (flags & emfplus::BrushDataTransform)
        t = readObjectTransform(r);
    // The colour runs from the centre out to the boundary; a circle through the farthest
    // boundary point is near enough for the ellipses and rectangles writers use.
    const QPointF centre(cx, cy);
    // With the centre at (20, 15) and corners of a 40 by 30 rectangle from the origin, each corner
    // is hypot(20, 15) = 25 away, so the radius is 25.
    double radius = 0;
    for (const QPointF &p : boundary)
        radius = std::max(radius, std::hypot(p.x() - cx, p.y() - cy));
    // An empty boundary, or one lying wholly on the centre, leaves 0, and 1 stands in for it.
    QRadialGradient gradient(centre, radius > 0 ? radius : 1);
    gradient.setSpread(spreadFor(wrap));
    gradient.setColorAt(0, centreColour);
    gradient.setColorAt(1, surround);
    QBrush result(gradient);
    result.setTransform(t);
    return result;
}

} // namespace

QBrush EmfPlusObjects::brush(RecordReader &r, const Decoding &decoding)
{
    r.u32(); // version
    const std::uint32_t type = r.u32();
    switch (type) {
    case emfplus::SolidColor: return QBrush(colour(r.u32()));
    case emfplus::HatchFill: {
        const std::uint32_t style = r.u32();
        const QColor fore = colour(r.u32());
        const QColor back = colour(r.u32());
        return hatchBrush(style, fore, back);
    }
    case emfplus::LinearGradient: return linearGradient(r);
    case emfplus::PathGradient: return pathGradient(r);
    case emfplus::TextureFill: {
        const std::uint32_t flags = r.u32();
        r.i32(); // wrap mode: the tile repeats
        QTransform t;
        if (flags & emfplus::BrushDataTransform)
            t = readObjectTransform(r);
        // The image comes last in the data and uses the caller's decoding limits; one that can't
        // be had paints grey.
        const QImage tile = image(r, decoding).image;
        if (tile.isNull())
            return QBrush(Qt::gray);
        QBrush result(tile);
        result.setTransform(t);
        return result;
    }
    default: return QBrush(Qt::NoBrush);
    }
}

} // namespace metafile
