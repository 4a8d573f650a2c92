// SPDX-License-Identifier: GPL-3.0-or-later
// The EMF+ records that fill and draw shapes. A fill and a draw record of one shape read
// the same fields but for the brush a fill reads first; the fill takes the brush, the draw
// the pen its flags name.
#include "pictures/metafile/emfplusplayer.h"

#include "pictures/metafile/arcpath.h"
#include "pictures/metafile/caps.h"
#include "pictures/metafile/emfplusfields.h"
#include "pictures/metafile/geometryclipping.h"

#include <algorithm>
#include <cmath>

namespace metafile {
namespace {

using emfplus::finiteField;

// The points through which a cardinal spline of this tension runs, as cubic pieces.
QPainterPath cardinalSpline(const QPolygonF &points, double tension, bool closed)
{
    // Each point's tangent is the difference of its neighbours scaled by t, and the control points
    // lie along it. With x at 0, 6 and 12 and tension 0.5, t is 1/6, so an open curve's first
    // piece has its controls at 1 and 4 and its second at 8 and 11.
    QPainterPath path;
    const qsizetype n = points.size();
    // A lone point has no piece to run along, so the path stays empty.
    if (n < 2)
        return path;
    const double t = tension / 3;
    // Neighbours past the ends wrap round on a closed curve, where index -1 is the last point. On
    // an open one they repeat the end point. The second + n is needed because % keeps the sign of
    // a negative index.
    auto at = [&](qsizetype i) {
        if (closed)
            return points[(i % n + n) % n];
        return points[std::clamp<qsizetype>(i, 0, n - 1)];
    };
    path.moveTo(points[0]);
    // A closed curve has one piece more than an open one, from the last point back to the first.
    const qsizetype pieces = closed ? n : n - 1;
    for (qsizetype i = 0; i < pieces; ++i) {
        const QPointF c1 = at(i) + (at(i + 1) - at(i - 1)) * t;
        const QPointF c2 = at(i + 1) - (at(i + 2) - at(i)) * t;
        path.cubicTo(c1, c2, at(i + 1));
    }
    if (closed)
        path.closeSubpath();
    return path;
}

Qt::FillRule fillRuleOf(std::uint16_t flags)
{
    return (flags & emfplus::WindingFill) ? Qt::WindingFill : Qt::OddEvenFill;
}

bool compressed(std::uint16_t flags)
{
    return flags & emfplus::CompressedPoints;
}

} // namespace

// Covers the picture from (0, 0) to its full size in pixels. The rectangle is already in pixels,
// so the world and page transforms take no part in it.
void EmfPlusPlayer::fillEverything(const QBrush &brush)
{
    QPainterPath everything;
    everything.addRect(QRectF(QPointF(0, 0), QSizeF(m_canvas.plusSize())));
    paintPixels(everything, brush, RecordWork + area(everything.boundingRect()));
}

void EmfPlusPlayer::clear(std::uint16_t, RecordReader &r)
{
    // The colour is checked before use, so a record cut short leaves the picture as it was.
    const QColor colour = EmfPlusObjects::colour(r.u32());
    if (r.ok())
        fillEverything(QBrush(colour));
}

// Serves both the fill and the draw record. Only a fill carries a brush field, so reading one for
// a draw would take the count for a brush.
void EmfPlusPlayer::rects(std::uint16_t flags, RecordReader &r, bool filled)
{
    const bool small = compressed(flags);
    const std::uint32_t brush = filled ? r.u32() : 0;
    const qint64 count = r.u32();
    // The count comes from the record, so it is held against the bytes that remain before the loop
    // runs. Both factors are small enough for 64 bits: even the largest 32-bit count times a
    // rectangle's size does not overflow.
    if (!r.ok() || count * (small ? emfplus::CompressedRectSize : emfplus::RectSize) > r.remaining())
        return;
    QPainterPath path;
    for (qint64 i = 0; i < count; ++i)
        path.addRect(EmfPlusObjects::rect(r, small));
    fillOrStroke(path, filled, flags, brush);
}

void EmfPlusPlayer::fillRects(std::uint16_t flags, RecordReader &r)
{
    rects(flags, r, true);
}

void EmfPlusPlayer::drawRects(std::uint16_t flags, RecordReader &r)
{
    rects(flags, r, false);
}

void EmfPlusPlayer::fillPolygon(std::uint16_t flags, RecordReader &r)
{
    const std::uint32_t brush = r.u32();
    const qint64 count = r.u32();
    const QPolygonF points = EmfPlusObjects::points(r, count, flags);
    if (!r.ok() || points.size() < 2)
        return;
    QPainterPath path;
    // addPolygon leaves the outline open, so it is closed explicitly. The fill rule is set on the
    // path itself, since that is where Qt looks for it.
    path.addPolygon(points);
    path.closeSubpath();
    path.setFillRule(fillRuleOf(flags));
    fillOrStroke(path, true, flags, brush);
}

void EmfPlusPlayer::drawLines(std::uint16_t flags, RecordReader &r)
{
    const qint64 count = r.u32();
    const QPolygonF points = EmfPlusObjects::points(r, count, flags);
    if (!r.ok() || points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    // Without the flag the last point stays unconnected to the first, and the line has two ends.
    if (flags & emfplus::ClosedLines)
        path.closeSubpath();
    fillOrStroke(path, false, flags, 0);
}

void EmfPlusPlayer::drawBeziers(std::uint16_t flags, RecordReader &r)
{
    const qint64 count = r.u32();
    const QPolygonF points = EmfPlusObjects::points(r, count, flags);
    if (!r.ok() || points.size() < 2)
        return;
    QPainterPath path;
    path.moveTo(points[0]);
    // The first point starts the curve and each three after it make one piece: 4 points give one,
    // 7 give two. Points left over that do not fill a piece are dropped, so 6 points still give
    // one.
    for (qsizetype i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    fillOrStroke(path, false, flags, 0);
}

void EmfPlusPlayer::ellipse(std::uint16_t flags, RecordReader &r, bool filled)
{
    const std::uint32_t brush = filled ? r.u32() : 0;
    const QRectF box = EmfPlusObjects::rect(r, compressed(flags));
    if (!r.ok())
        return;
    QPainterPath path;
    path.addEllipse(box);
    fillOrStroke(path, filled, flags, brush);
}

void EmfPlusPlayer::fillEllipse(std::uint16_t flags, RecordReader &r)
{
    ellipse(flags, r, true);
}

void EmfPlusPlayer::drawEllipse(std::uint16_t flags, RecordReader &r)
{
    ellipse(flags, r, false);
}

// The common reader for pies and arcs. A fill takes its brush first, then come start, sweep and
// box in that order; closed chooses between a wedge through the centre and the bare arc.
void EmfPlusPlayer::pie(std::uint16_t flags, RecordReader &r, bool filled, bool closed)
{
    const std::uint32_t brush = filled ? r.u32() : 0;
    const double start = finiteField(r.f32());
    // A sweep past a full turn would only retrace the ellipse, so it stops at one turn either way.
    const double sweep = std::clamp(finiteField(r.f32()), -360.0, 360.0);
    const QRectF box = EmfPlusObjects::rect(r, compressed(flags));
    if (!r.ok())
        return;
    // Angles run clockwise on the page, as y grows downwards; Qt's run the other way.
    const QPainterPath path = arcPath(box, -std::fmod(start, 360.0), -sweep, closed ? ArcShape::Pie : ArcShape::Arc);
    fillOrStroke(path, filled, flags, brush);
}

void EmfPlusPlayer::fillPie(std::uint16_t flags, RecordReader &r)
{
    pie(flags, r, true, true);
}

void EmfPlusPlayer::drawPie(std::uint16_t flags, RecordReader &r)
{
    pie(flags, r, false, true);
}

void EmfPlusPlayer::drawArc(std::uint16_t flags, RecordReader &r)
{
    pie(flags, r, false, false);
}

void EmfPlusPlayer::fillPath(std::uint16_t flags, RecordReader &r)
{
    const std::uint32_t value = r.u32();
    // Here the object number in the flags names the path, so the brush comes from the value read
    // above.
    const QPainterPath *path = objectAt<QPainterPath>(emfplus::objectIdOf(flags));
    if (r.ok() && path)
        fill(*path, brushFor(flags, value));
}

void EmfPlusPlayer::drawPath(std::uint16_t flags, RecordReader &r)
{
    const std::uint32_t value = r.u32();
    const QPainterPath *path = objectAt<QPainterPath>(emfplus::objectIdOf(flags));
    if (!r.ok() || !path)
        return;
    // The flags' object number is taken by the path, so the pen is named by the field in the
    // record. Nothing is drawn if no pen is found there.
    if (const PlusPen *pen = penAt(value))
        stroke(*path, *pen);
}

void EmfPlusPlayer::fillRegion(std::uint16_t flags, RecordReader &r)
{
    const std::uint32_t value = r.u32();
    const PlusRegion *region = objectAt<PlusRegion>(emfplus::objectIdOf(flags));
    if (!r.ok() || !region)
        return;
    // An infinite region has an empty area, and filling that would paint nothing; the whole
    // picture is painted instead.
    if (region->infinite)
        fillEverything(brushFor(flags, value));
    else
        fill(region->area, brushFor(flags, value));
}

void EmfPlusPlayer::closedCurve(std::uint16_t flags, RecordReader &r, bool filled)
{
    const std::uint32_t brush = filled ? r.u32() : 0;
    // Bounding the tension keeps the control points within a fixed multiple of the distance
    // between neighbouring points.
    const double tension = std::clamp(finiteField(r.f32()), -10.0, 10.0);
    const qint64 count = r.u32();
    const QPolygonF points = EmfPlusObjects::points(r, count, flags);
    if (!r.ok() || points.size() < 2)
        return;
    QPainterPath path = cardinalSpline(points, tension, true);
    if (filled)
        path.setFillRule(fillRuleOf(flags));
    fillOrStroke(path, filled, flags, brush);
}

void EmfPlusPlayer::fillClosedCurve(std::uint16_t flags, RecordReader &r)
{
    closedCurve(flags, r, true);
}

void EmfPlusPlayer::drawClosedCurve(std::uint16_t flags, RecordReader &r)
{
    closedCurve(flags, r, false);
}

// Builds the spline through all the points first and cuts the wanted pieces out afterwards, so
// that the tangents at the cut ends still follow the points beyond them.
void EmfPlusPlayer::drawCurve(std::uint16_t flags, RecordReader &r)
{
    const double tension = std::clamp(finiteField(r.f32()), -10.0, 10.0);
    const qint64 offset = r.u32();
    const qint64 segments = r.u32();
    const qint64 count = r.u32();
    const QPolygonF points = EmfPlusObjects::points(r, count, flags);
    if (!r.ok() || points.size() < 2)
        return;
    QPainterPath path = cardinalSpline(points, tension, false);
    // An open curve of count points has count - 1 pieces, so the cut is skipped when the record
    // asks for all of them. With 5 points, offset 1 and 2 segments, pieces 1 and 2 of 0 to 3 are
    // kept, running from the second point to the fourth.
    if (offset > 0 || segments < count - 1) {
        // Only the pieces from offset on, segments of them.
        QPainterPath part;
        for (qint64 i = 0, piece = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(int(i));
            // Qt stores a cubic as one CurveToElement followed by two data elements, so counting
            // only the first kind counts pieces.
            if (e.type != QPainterPath::CurveToElement)
                continue;
            if (piece >= offset && piece < offset + segments && i + 2 < path.elementCount()) {
                // The first kept piece starts where the element before it ended; later ones carry
                // on from the current point.
                if (part.isEmpty())
                    part.moveTo(path.elementAt(int(i) - 1));
                part.cubicTo(e, path.elementAt(int(i) + 1), path.elementAt(int(i) + 2));
            }
            ++piece;
        }
        path = part;
    }
    fillOrStroke(path, false, flags, 0);
}

} // namespace metafile
