// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/playback.h"

#include "pictures/metafile/arcpath.h"
#include "pictures/metafile/blitting.h"
#include "pictures/metafile/caps.h"
#include "pictures/metafile/dib.h"
#include "pictures/metafile/gdinumbers.h"
#include "pictures/metafile/geometryclipping.h"
#include "pictures/metafile/messages.h"
#include "pictures/metafile/symbolfont.h"
#include "pictures/metafile/textdrawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace metafile {
namespace {

// Appends src to dst as a continuation of dst's current figure, so that a figure built
// from several records (MoveTo, LineTo, PolyBezierTo, CloseFigure) fills as one.
void appendContinuing(QPainterPath &dst, const QPainterPath &src)
{
    for (int i = 0; i < src.elementCount(); ++i) {
        const QPainterPath::Element e = src.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A leading move to the point where dst already ends is dropped, because it would
            // start a new figure: a line from 0,0 to 10,0 followed by one from 10,0 to 10,5 stays
            // one figure with a corner.
            if (i != 0 || dst.elementCount() == 0 || dst.currentPosition() != QPointF(e))
                dst.moveTo(e);
            break;
        case QPainterPath::LineToElement: dst.lineTo(e); break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic as three elements, the first control point and two data elements,
            // so they are taken together and the loop steps over the two; a curve cut short is
            // dropped.
            if (i + 2 < src.elementCount()) {
                dst.cubicTo(e, src.elementAt(i + 1), src.elementAt(i + 2));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement: break;
        }
    }
}

} // namespace

// An empty size makes a null image, which the other constructor then leaves without a painter.
Playback::Playback(QSize size, double budget, QDeadlineTimer deadline, qint64 safetyNetMilliseconds)
    : Playback(QImage(size, QImage::Format_ARGB32_Premultiplied), budget, deadline, safetyNetMilliseconds)
{}

// Takes over the canvas and wipes it. A null canvas leaves m_painter unset, so paint, text,
// bitmap, setPixel and paintOwn each test the painter before using it.
Playback::Playback(QImage canvas, double budget, QDeadlineTimer deadline, qint64 safetyNetMilliseconds)
    : m_image(std::move(canvas))
    , m_budget(budget)
    , m_deadline(deadline)
{
    if (m_image.isNull())
        return;
    m_image.fill(Qt::transparent);
    // A deadline without an end is replaced by the safety net, counted from here, so that the
    // clock test in spend has something to run out.
    if (m_deadline.isForever())
        m_deadline = QDeadlineTimer(safetyNetMilliseconds);
    m_painter = std::make_unique<QPainter>(&m_image);
    m_painter->setRenderHint(QPainter::Antialiasing);
    m_painter->setRenderHint(QPainter::TextAntialiasing);
}

Playback::~Playback() = default;

// The painter is destroyed first, so that painting on the image has ended before it is handed out.
// After this m_painter is null and the painting methods return without effect.
QImage Playback::finish()
{
    m_painter.reset();
    return m_image;
}

// Uses the transform in force at the time of the call. Points stored in pixels, as in m_path,
// therefore keep their place when a later record changes the transform.
QPointF Playback::toPixels(QPointF logical) const
{
    return clampPoint(transform().map(logical));
}

// A transform with an infinite or undefined entry gives an empty path, so a shape under it has
// nothing to paint.
QPainterPath Playback::toPixels(const QPainterPath &logical) const
{
    const QTransform t = transform();
    QPainterPath mapped = isFinite(t) ? t.map(logical) : QPainterPath();
    clampPath(mapped);
    return mapped;
}

// One factor for lengths that have no direction, such as a pen width: the square root of how much
// the transform scales areas. Scaling by 2 across and 8 down gives a determinant of 16 and a
// factor of 4.
double Playback::lengthScale() const
{
    const double scale = std::sqrt(std::abs(transform().determinant()));
    return std::isfinite(scale) ? scale : 1.0;
}

// Work is charged before it is done, and the caller skips the step when this returns false. A
// refusal lasts: m_cut keeps its first reason, and later calls return false before they count
// anything.
bool Playback::spend(double work)
{
    if (m_cut != Cut::None)
        return false;
    // Work that is not a number is more than any budget.
    m_work += std::isfinite(work) && work >= 0 ? work : std::numeric_limits<double>::infinity();
    // Written as a negated comparison so that a total or a budget that is not a number also counts
    // as overspent. Work is tested before the clock, so a picture past both is reported as too
    // much work.
    if (!(m_work <= m_budget))
        m_cut = Cut::Work;
    else if (m_deadline.hasExpired())
        m_cut = Cut::Clock;
    return m_cut == Cut::None;
}

// sides is how many times the shape is gone over, as with two fills or the two edges of a line.
// The limit for one count is what is left divided by it: with 1000 left and sides 2, counting may
// stop at 500.
bool Playback::affordsRasterizing(const QPainterPath &pixels, bool smooth, double sides)
{
    const QSize picture = m_image.size();
    // Past what is left, the count need not go on: the shape is not painted either way.
    const double left = workLeft() / sides;
    return spend(sides * (smooth ? smoothingWork(pixels, picture) : scanConversionWork(pixels, picture, left)));
}

// The message for a playback that drew nothing. A cut outranks reachedEnd, since a playback
// stopped by the budget or the clock says nothing about whether the file is broken.
QString Playback::refusal(bool reachedEnd) const
{
    switch (m_cut) {
    case Cut::Work: return messages::tooMuchBeforeDrawing();
    case Cut::Clock: return messages::outOfTimeBeforeDrawing();
    case Cut::None: break;
    }
    return reachedEnd ? messages::nothingDrawn() : messages::brokenBeforeDrawing();
}

// The counterpart of refusal for a picture that did draw something; the string is empty only when
// nothing was cut and the end was reached.
QString Playback::notice(bool reachedEnd) const
{
    switch (m_cut) {
    case Cut::Work: return messages::tooMuchToDraw();
    case Cut::Clock: return messages::outOfTime();
    case Cut::None: break;
    }
    return reachedEnd ? QString() : messages::brokenAfterDrawing();
}

// Painting that falls wholly outside the canvas does not count as drawing, and neither does an
// empty rectangle, for which QRectF::intersects is false.
void Playback::noteDrawn(const QRectF &pixels)
{
    if (pixels.intersects(QRectF(QPointF(0, 0), QSizeF(m_image.size()))))
        m_drawn = true;
}

// The clip lives in the device context and can change between records, while the painter keeps the
// one set last, so the drawing methods call this just before they paint.
void Playback::applyClip()
{
    clipPainter(dc().hasClip ? &dc().clip : nullptr);
}

void Playback::clipPainter(const QRegion *clip)
{
    if (clip)
        m_painter->setClipRegion(*clip);
    else
        m_painter->setClipping(false);
}

// Lends the painter to drawing code from outside: draw starts with source-over and the given clip,
// and whatever painter state it changes is undone by the restore. Nothing is spent or noted as
// drawn here, so both are left to the caller.
void Playback::paintOwn(const QRegion *clip, const std::function<void(QPainter &)> &draw)
{
    if (!m_painter)
        return;
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    clipPainter(clip);
    draw(*m_painter);
    m_painter->restore();
}

QPen Playback::makePen() const
{
    const Pen &wanted = dc().pen;
    // A pen wider than the picture's diagonal covers all of the picture it touches, and
    // Qt takes time in proportion to the whole width.
    const double widest = std::hypot(m_image.width(), m_image.height()) + 2;
    // A pen 10 units wide at a scale of 0.05 comes to half a pixel and is raised to 1. A width of
    // zero is one pixel at any scale.
    const double width = std::clamp(wanted.width * lengthScale(), 1.0, widest);
    QPen pen(wanted.colour, wanted.width == 0 ? 1.0 : width);
    switch (wanted.style) {
    case Pen::Dash: pen.setStyle(Qt::DashLine); break;
    case Pen::Dot: pen.setStyle(Qt::DotLine); break;
    case Pen::DashDot: pen.setStyle(Qt::DashDotLine); break;
    case Pen::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    pen.setCapStyle(wanted.cap);
    pen.setJoinStyle(wanted.join);
    return pen;
}

// With a path open, the shape is only collected, in pixels, and fill and stroke are ignored,
// because the call that later uses the path decides them. Otherwise it is painted at once.
void Playback::shape(const QPainterPath &logical, bool fill, bool stroke)
{
    const QPainterPath pixels = toPixels(logical);
    if (m_pathOpen) {
        if (!spend(RecordWork + PointWork * pixels.elementCount()))
            return;
        m_path.addPath(pixels);
        // The shape is a figure of its own, so the path goes back to the current position; a
        // following LineTo then starts there and not where the shape ended.
        m_path.moveTo(toPixels(dc().current));
        return;
    }
    paint(pixels, fill, stroke);
}

// For lines and curves that go on from the current position. Unlike shape, it adds no move
// afterwards, so the next piece still joins the same figure.
void Playback::continuePath(const QPainterPath &pixels)
{
    if (spend(RecordWork + PointWork * pixels.elementCount()))
        appendContinuing(m_path, pixels);
}

// Paints a path that is already in pixels with the pen, brush and raster operation of the device
// context. The order matters: the colours are chosen, the geometry is cut to a window around the
// picture, the cost is added up and spent, and only then is the fill painted and the stroke laid
// over it. The rasterizing of each shape is paid for separately, right before that shape is
// painted.
void Playback::paint(QPainterPath pixels, bool fill, bool stroke)
{
    const int rop = dc().rop2;
    if (isExhausted() || !m_painter || rop == gdi::R2_NOP)
        return;
    QPen pen = makePen();
    QBrush brush;
    const Brush &wanted = dc().brush;
    switch (wanted.style) {
    case Brush::Solid: brush = QBrush(wanted.colour); break;
    case Brush::Hatched: {
        // In the order of GDI's hatch styles.
        static const Qt::BrushStyle hatches[gdi::HatchStyles] = {
            Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
        brush = QBrush(wanted.colour, hatches[std::clamp(wanted.hatch, 0, int(gdi::HatchStyles) - 1)]);
        break;
    }
    case Brush::Pattern: brush = wanted.pattern.isNull() ? QBrush(wanted.colour) : QBrush(wanted.pattern); break;
    case Brush::Monochrome: brush = QBrush(dc().textColour); break; // its pattern is coloured once paid for
    case Brush::Null: break;
    }
    // These two operations ignore the source colour, so the pen and any brush, patterns included,
    // take one fixed colour. A null brush still fills nothing, because doFill looks at the brush
    // of the device context.
    if (rop == gdi::R2_BLACK || rop == gdi::R2_WHITE) {
        const QColor fixed = rop == gdi::R2_BLACK ? Qt::black : Qt::white;
        pen.setColor(fixed);
        brush = QBrush(fixed);
    }
    const bool doFill = fill && wanted.style != Brush::Null;
    const bool doStroke = stroke && dc().pen.style != Pen::Null;
    if (!doFill && !doStroke)
        return;

    const QRectF picture(QPointF(0, 0), QSizeF(m_image.size()));
    const double margin = doStroke ? pen.widthF() : 0;
    // The window is wider than the picture so that the edges made by cutting stay out of sight
    // even under the pen: a pen 10 pixels wide gives 48 pixels on each side.
    const double reach = 4 * margin + 8;
    const QRectF window = picture.adjusted(-reach, -reach, reach, reach);
    // A cut path needs one shape for filling and another for stroking; a path that lies inside the
    // window serves as both unchanged.
    QPainterPath fillShape = pixels;
    QPainterPath strokeShape = pixels;
    if (!window.contains(pixels.controlPointRect()))
        clipToWindow(pixels, window, fillShape, strokeShape);
    fillShape.setFillRule(dc().fillRule);
    // Taken from the path before cutting and widened by the pen on each side when there is a
    // stroke. It prices the fill and later tells noteDrawn where the paint went.
    const QRectF bounds = pixels.controlPointRect().adjusted(-margin, -margin, margin, margin);
    const double rows = m_image.height();
    double work = RecordWork + PointWork * pixels.elementCount();
    // The fill is charged for the visible part of its box, not its exact area: a triangle in a
    // visible box of 100 by 50 costs 5000 plus the crossings of its edges with the pixel rows.
    if (doFill)
        work += area(bounds & picture) + CrossingWork * rowCrossings(fillShape, rows);
    if (doStroke) {
        // The line's pixels, and the outline around each of its segments, two edges as tall
        // as the segment and its pen.
        const double width = pen.widthF();
        // Pens up to 4 pixels are stroked directly below, and those over 64 are not smoothed, so
        // only the widths between pay the dearer price. This has to stay in step with smooth and
        // with the width test in the loop.
        const bool smoothOutline = rop == gdi::R2_COPYPEN && width > 4 && width <= 64;
        work += (strokeShape.length() + width) * width
                + 2 * (smoothOutline ? SmoothOutlineCrossingWork : CrossingWork)
                      * (rowCrossings(strokeShape, rows) + width * strokeShape.elementCount());
    }
    // A monochrome pattern takes the colours in force: it is coloured anew, pixel by pixel.
    const bool colourPattern = doFill && wanted.style == Brush::Monochrome && !wanted.pattern.isNull()
                               && rop != gdi::R2_BLACK && rop != gdi::R2_WHITE;
    if (colourPattern)
        work += DecodeWork * double(wanted.pattern.width()) * wanted.pattern.height();
    if (!spend(work))
        return;
    // Left until after the spend, so that a pattern the budget cannot bear is not recoloured.
    if (colourPattern)
        brush = QBrush(recoloured(wanted.pattern, dc().textColour, dc().backColour));

    m_painter->setCompositionMode(compositionFor(rop));
    applyClip();
    if (doFill) {
        // Fills cover whole pixels, as on the writer's screen: writers tile shapes and
        // gradients from many polygons, whose shared edges would show as seams if smoothed.
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        // With an opaque background the colour between the hatch lines is painted too. That takes
        // two fills of the same shape, and both are paid for together.
        const bool underHatch = wanted.style == Brush::Hatched && dc().opaqueBackground;
        if (!affordsRasterizing(fillShape, false, underHatch ? 2 : 1))
            return;
        if (underHatch)
            m_painter->fillPath(fillShape, dc().backColour);
        m_painter->fillPath(fillShape, brush);
    }
    if (doStroke) {
        // Wide lines are smoothed; a one-pixel line stays on whole pixels. The outline of a
        // very wide dashed pen is many large overlapping pieces, which the smoothing
        // rasterizer takes long over; past a picture's width none is needed.
        const bool smooth = rop == gdi::R2_COPYPEN && pen.widthF() > 1 && pen.widthF() <= 64;
        m_painter->setRenderHint(QPainter::Antialiasing, smooth);
        // Each piece on its own: pieces overlapping in one outline take as long as a line
        // doubling back does. A dashed line's piece goes on from its place in the pattern.
        const QList<StrokePiece> pieces = smooth ? strokePieces(strokeShape) : QList<StrokePiece>{{strokeShape, 0}};
        for (const StrokePiece &piece : std::as_const(pieces)) {
            QPen piecePen = pen;
            if (pen.style() != Qt::SolidLine)
                piecePen.setDashOffset(piece.start / pen.widthF());
            // Up to 4 pixels Qt strokes the path itself; for a wider pen the outline is built, cut
            // and filled here.
            if (pen.widthF() <= 4) {
                // Qt's rasterizer takes some twenty times as long over a thin line with round
                // ends as over one with flat ends: a solid line gets flat ends and its round
                // ones as discs, the same shape; a dashed one, whose dashes are a few pixels
                // long at most, keeps flat ends.
                const bool roundEnds = piecePen.capStyle() == Qt::RoundCap;
                if (roundEnds)
                    piecePen.setCapStyle(Qt::FlatCap);
                // The outline Qt fills runs along both sides of the line; a line one pixel
                // wide on whole pixels is drawn as a line, with no outline.
                if ((smooth || pen.widthF() > 1) && !affordsRasterizing(piece.path, smooth, 2))
                    break;
                m_painter->strokePath(piece.path, piecePen);
                if (roundEnds && pen.style() == Qt::SolidLine)
                    paintRoundEnds(piece.path, pen);
                continue;
            }
            // Qt paints a wide line as the outline around it; that outline is cut to the
            // picture too, since a very wide pen reaches far past it.
            QPainterPath outline = QPainterPathStroker(piecePen).createStroke(piece.path);
            const QRectF near = picture.adjusted(-8, -8, 8, 8);
            if (!near.contains(outline.controlPointRect())) {
                QPainterPath unused;
                // A copy goes in because outline also receives the result. The outline is only
                // filled, so the stroke shape is thrown away.
                clipToWindow(QPainterPath(outline), near, outline, unused);
            }
            // An outline overlaps itself where the line crosses its own course; the odd-even rule
            // would leave holes there.
            outline.setFillRule(Qt::WindingFill);
            // When the budget ends here, the pieces already painted stay and the remaining ones
            // are left out.
            if (!affordsRasterizing(outline, smooth))
                break;
            m_painter->fillPath(outline, pen.brush());
        }
    }
    m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    noteDrawn(bounds);
}

// Puts a disc as wide as the pen on both ends of each open figure, standing in for the round caps
// that paint replaced with flat ones. It relies on the clip, composition mode and smoothing that
// paint has already set.
void Playback::paintRoundEnds(const QPainterPath &line, const QPen &pen)
{
    const double radius = pen.widthF() / 2;
    auto disc = [&](QPointF at) {
        QPainterPath end;
        end.addEllipse(at, radius, radius);
        m_painter->fillPath(end, pen.brush());
    };
    int start = 0;
    // The loop runs one step past the last element, so that the last figure is finished in the
    // same way as one that is followed by a move.
    for (int i = 1; i <= line.elementCount(); ++i) {
        if (i < line.elementCount() && !line.elementAt(i).isMoveTo())
            continue;
        const QPointF first = line.elementAt(start), last = line.elementAt(i - 1);
        if (i - 1 > start && first != last) { // a closed figure has no ends
            disc(first);
            disc(last);
        }
        start = i;
    }
}

// The current position is kept in logical units and the path in pixels, so an open path is given
// the mapped point as the start of a new figure.
void Playback::moveTo(QPointF to)
{
    dc().current = to;
    if (m_pathOpen)
        m_path.moveTo(toPixels(to));
}

void Playback::lineTo(QPointF to)
{
    polylineTo(QPolygonF{to});
}

// Neither reads nor moves the current position, unlike polylineTo. A single point makes no line
// and is skipped.
void Playback::polyline(const QPolygonF &points)
{
    if (points.size() < 2)
        return;
    QPainterPath path;
    path.addPolygon(points);
    shape(path, false, true);
}

// Starts at the current position and leaves it at the last point. It does not go through shape,
// whose closing move would break an open path's figure after each record.
void Playback::polylineTo(const QPolygonF &points)
{
    if (points.isEmpty())
        return;
    QPainterPath path(dc().current);
    for (const QPointF &p : points)
        path.lineTo(p);
    dc().current = points.last();
    if (m_pathOpen)
        continuePath(toPixels(path));
    else
        paint(toPixels(path), false, true);
}

// The points come in threes, two control points and an end. Starting from the current position
// they are counted from index 0; otherwise the first point is the start, so 7 points make two
// curves. Leftover points that do not fill a group are ignored.
void Playback::polyBezier(const QPolygonF &points, bool fromCurrent)
{
    QPainterPath path(fromCurrent ? dc().current : (points.isEmpty() ? QPointF() : points.first()));
    qsizetype i = fromCurrent ? 0 : 1;
    for (; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    // A single element is just the starting point: there was no whole curve, and the current
    // position must not move.
    if (path.elementCount() < 2)
        return;
    // The current position moves to the end of the last curve whether or not a path is open; only
    // an open path needs the curve joined on instead of added as a separate shape.
    if (fromCurrent) {
        dc().current = path.currentPosition();
        if (m_pathOpen) {
            continuePath(toPixels(path));
            return;
        }
    }
    shape(path, false, true);
}

// The polygons share one path, so the fill rule decides where they overlap, and holes come out as
// holes instead of being painted over one by one.
void Playback::polygons(const QList<QPolygonF> &polygons)
{
    QPainterPath path;
    for (const QPolygonF &polygon : polygons) {
        if (polygon.size() < 2)
            continue;
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    if (!path.isEmpty())
        shape(path, true, true);
}

void Playback::rectangle(const QRectF &box)
{
    QPainterPath path;
    // A box may arrive with its corners swapped; normalizing makes its width and height positive.
    path.addRect(box.normalized());
    shape(path, true, true);
}

void Playback::roundRect(const QRectF &box, QSizeF corner)
{
    const QRectF r = box.normalized();
    QPainterPath path;
    // corner is the full size of the corner ellipse, so each radius is half of it, held to half
    // the box: a corner 40 wide on a box 30 wide gives a radius of 15, not 20.
    path.addRoundedRect(r, std::min(std::abs(corner.width()) / 2, r.width() / 2),
                        std::min(std::abs(corner.height()) / 2, r.height() / 2));
    shape(path, true, true);
}

void Playback::ellipse(const QRectF &box)
{
    QPainterPath path;
    path.addEllipse(box.normalized());
    shape(path, true, true);
}

// Only the directions of start and end from the centre count, so they need not lie on the ellipse.
// They become a start angle and a signed sweep, and kind then decides whether the arc joins the
// current position, closes or gets filled.
void Playback::arc(const QRectF &box, QPointF start, QPointF end, ArcKind kind)
{
    const QRectF r = box.normalized();
    // angleOf divides by half the width and height, so a flat box has to leave here.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QPointF c = r.center();
    // Qt counts angles counter-clockwise on the screen and along the ellipse's own
    // parameter, so a radial's angle is taken on the ellipse squashed to a circle.
    auto angleOf = [&](QPointF p) {
        // The minus is there because y grows downwards: in a box 200 by 100, the point straight
        // above the centre gives 90 degrees and the one to the right gives 0.
        return std::atan2(-(p.y() - c.y()) / (r.height() / 2), (p.x() - c.x()) / (r.width() / 2)) * 180
               / std::numbers::pi;
    };
    const double from = angleOf(start);
    double sweep = std::fmod(angleOf(end) - from, 360.0);
    if (!std::isfinite(from) || !std::isfinite(sweep))
        return;
    // The sign of the sweep carries the direction, negative for clockwise. From 90 to 0 degrees
    // the difference is -90, kept when clockwise and turned into 270 otherwise. Equal angles give
    // a full turn, not an empty arc.
    if (dc().arcClockwise) {
        if (sweep >= 0)
            sweep -= 360;
    } else if (sweep <= 0) {
        sweep += 360;
    }

    switch (kind) {
    case ArcKind::Arc: shape(arcPath(r, from, sweep, ArcShape::Arc), false, true); break;
    case ArcKind::ArcTo: {
        QPainterPath path;
        path.moveTo(dc().current);
        // Qt's arcTo itself adds the straight line from the current position to the start of the
        // arc.
        path.arcTo(r, from, sweep);
        dc().current = path.currentPosition();
        if (m_pathOpen)
            continuePath(toPixels(path));
        else
            paint(toPixels(path), false, true);
        break;
    }
    case ArcKind::Pie: shape(arcPath(r, from, sweep, ArcShape::Pie), true, true); break;
    case ArcKind::Chord: shape(arcPath(r, from, sweep, ArcShape::Chord), true, true); break;
    }
}

// Works as the ArcTo case does, with a circle and angles given in degrees: a line runs from the
// current position to the start of the arc, and the end of the arc becomes the new current
// position.
void Playback::angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees)
{
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees))
        return;
    const QRectF r(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    QPainterPath path(dc().current);
    // The start is reduced to within one turn and the sweep is held to one turn: 450 degrees
    // starts at 90, and a sweep of 1000 becomes 360.
    path.arcTo(r, std::fmod(startDegrees, 360.0), std::clamp(sweepDegrees, -360.0, 360.0));
    dc().current = path.currentPosition();
    if (m_pathOpen)
        continuePath(toPixels(path));
    else
        paint(toPixels(path), false, true);
}

// A pixel is no part of a path, so it is ignored while one is open.
void Playback::setPixel(QPointF at, const QColor &colour)
{
    if (m_pathOpen || !m_painter || !spend(RecordWork / 2))
        return;
    const QPointF p = toPixels(at);
    // Rounded down to fill exactly one canvas pixel, however large the scale: 10.7, 3.2 fills the
    // pixel at 10, 3.
    const QRectF pixel(std::floor(p.x()), std::floor(p.y()), 1, 1);
    applyClip();
    m_painter->fillRect(pixel, colour);
    noteDrawn(pixel);
}

QImage Playback::decodeBitmap(QByteArrayView header, QByteArrayView bits, bool usesPaletteIndices, bool keepAlpha)
{
    // Decoding costs a few times what painting does, pixel for pixel, and is paid first.
    // A bitmap the picture cannot afford is left out, and playback goes on without it.
    const qint64 pixels = dibPixelCount(header, usesPaletteIndices);
    const double work = RecordWork + DecodeWork * double(pixels);
    // The budget is tested here before spend is called, because a refusal by spend would set m_cut
    // and end the drawing for good, while this test gives up only the one bitmap. The null image
    // returned makes bitmap draw nothing.
    if (pixels <= 0 || m_work + work > m_budget || !spend(work))
        return {};
    return decodeDib(header, bits, usesPaletteIndices, keepAlpha);
}

// Paints in two steps that are paid for separately: the opaque box, then the glyphs over it. A
// string with nothing left to show still gets its box. Text is ignored while a path is open.
void Playback::text(QPointF reference, const QString &given, const QList<double> &advances, unsigned options,
                    const QRectF &box)
{
    const QString text = withoutUnshowable(given);
    if (m_pathOpen || isExhausted() || !m_painter)
        return;
    const QTransform t = transform();
    if (!isFinite(t))
        return;
    const QRectF picture(QPointF(0, 0), QSizeF(m_image.size()));
    // The box becomes the upright rectangle around its mapped corners, so under a rotation it is
    // larger than the box itself.
    const QRectF pixelBox = toPixels([&] {
                                QPainterPath p;
                                p.addRect(box.normalized());
                                return p;
                            }())
                                .boundingRect();
    applyClip();
    if ((options & Opaque) && !box.isEmpty() && spend(area(pixelBox & picture))) {
        m_painter->fillRect(pixelBox, dc().backColour);
        noteDrawn(pixelBox);
    }
    if (text.isEmpty())
        return;

    // The layout has to come before the payment, since the price depends on the size it finds.
    const TextLayout layout = layOutText(text, advances, dc(), t);
    if (!spend(4 * RecordWork + std::abs(layout.width) * layout.height + GlyphWork * text.size()))
        return;
    const bool updateCurrent = dc().textAlign & gdi::TA_UPDATECP;
    // With TA_UPDATECP the text starts at the current position and the reference point is not
    // used.
    const QPointF at = toPixels(updateCurrent ? dc().current : reference);
    drawText(*m_painter, layout, text, at, (options & Clipped) ? std::optional(pixelBox) : std::nullopt, dc());
    // The text may lie on either side of its anchor, depending on the alignment and direction, so
    // a box twice its size around the anchor is noted.
    noteDrawn(
        QRectF(at.x() - std::abs(layout.width), at.y() - layout.height, 2 * std::abs(layout.width), 2 * layout.height));
    // The layout's width is in pixels and the current position in logical units: 120 pixels at a
    // scale of 2 move it by 60. The test also keeps a zero scale out of the division.
    if (updateCurrent && layout.scaleX > 0)
        dc().current.rx() += layout.width / layout.scaleX;
}

void Playback::fontText(QPointF reference, const QString &string, const QList<double> &advances, unsigned options,
                        const QRectF &box)
{
    if (!usesSymbolEncoding(dc())) {
        text(reference, string, advances, options, box);
        return;
    }
    // The face is swapped only for this one call and put back afterwards, so that later records
    // still find the font they selected.
    const QString face = dc().font.face;
    dc().font.face = symbolStandInFace();
    text(reference, string, advances, options, box);
    dc().font.face = face;
}

// An operation that does not read the source is passed on as a plain fill. Otherwise the placement
// is worked out first, and only the area that lands on the canvas is paid for.
void Playback::bitmap(const QRectF &destination, const QImage &image, const QRectF &source, quint32 rop,
                      SourceRows rows)
{
    if (m_pathOpen || isExhausted() || !m_painter || image.isNull())
        return;
    if (!readsSource(rop)) {
        patternBlit(destination, rop);
        return;
    }
    const std::optional<BitmapPlacement> placed =
        placeBitmap(destination, image.size(), source, rows, transform(), m_image.size());
    const QRectF picture(QPointF(0, 0), QSizeF(m_image.size()));
    if (!placed || !spend(RecordWork + area(placed->bounds & picture)))
        return;
    applyClip();
    // The other drawing methods hand the painter coordinates already in pixels, so the image
    // transform must be gone again once the image is drawn.
    m_painter->save();
    m_painter->setTransform(placed->toPixels);
    // Target and source are the same rectangle, in image coordinates, because the painter's
    // transform carries them to the canvas; the rest of the image is not drawn.
    m_painter->drawImage(placed->visible, sourceFor(image, rop), placed->visible);
    m_painter->restore();
    noteDrawn(placed->bounds);
}

void Playback::patternBlit(const QRectF &destination, quint32 rop)
{
    if (rop == gdi::DSTCOPY || rop == gdi::DSTINVERT || rop == gdi::PATINVERT)
        return;
    // The fill borrows the device context to go through shape, and pen, brush and rop2 are put
    // back by hand below. A further field changed here needs a matching line there.
    const DeviceContext kept = dc();
    dc().pen.style = Pen::Null;
    dc().rop2 = gdi::R2_COPYPEN;
    // Only these two operations bring their own colour; the others fill with the brush in force.
    if (rop == gdi::BLACKNESS || rop == gdi::WHITENESS)
        dc().brush = Brush{Brush::Solid, rop == gdi::BLACKNESS ? Qt::black : Qt::white, 0, {}};
    QPainterPath path;
    path.addRect(destination.normalized());
    shape(path, true, false);
    dc().pen = kept.pen;
    dc().brush = kept.brush;
    dc().rop2 = kept.rop2;
}

void Playback::intersectClip(const QRectF &box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    // The clip is kept in whole pixels, rounded outwards: an edge from 1.2 to 3.5 takes in the
    // pixels 1 to 3. A rotated box counts as the upright rectangle around it.
    combineClip(QRegion(toPixels(path).boundingRect().toAlignedRect()), ClipMode::And);
}

void Playback::excludeClip(const QRectF &box)
{
    QPainterPath path;
    path.addRect(box.normalized());
    // Rounded outwards as in intersectClip, so pixels the box covers only in part are excluded
    // too.
    combineClip(QRegion(toPixels(path).boundingRect().toAlignedRect()), ClipMode::Diff);
}

// With no clip set, the whole picture is the base, so And gives the region itself and Diff cuts a
// hole in the picture. If the budget refuses, the clip stays as it was.
void Playback::combineClip(const QRegion &region, ClipMode mode)
{
    const QRegion picture(m_image.rect());
    const QRegion base = dc().hasClip ? dc().clip : picture;
    if (!spend(RecordWork + RegionRectWork * (double(base.rectCount()) + region.rectCount())))
        return;
    QRegion result;
    switch (mode) {
    case ClipMode::And: result = base & region; break;
    case ClipMode::Or: result = base | region; break;
    case ClipMode::Xor: result = base ^ region; break;
    case ClipMode::Diff: result = base - region; break;
    case ClipMode::Copy: result = region; break;
    }
    // Copy, Or and Xor can bring in area outside the canvas, which is cut off here. hasClip is set
    // even when nothing remains, so that an empty clip is not taken for no clip.
    dc().clip = result & picture;
    dc().hasClip = true;
}

void Playback::resetClip()
{
    dc().hasClip = false;
    dc().clip = QRegion();
}

// Drops any earlier path and starts at the current position, so that a LineTo coming first has a
// point to start from.
void Playback::beginPath()
{
    m_path = QPainterPath();
    m_path.moveTo(toPixels(dc().current));
    m_pathOpen = true;
}

void Playback::abortPath()
{
    m_path = QPainterPath();
    m_pathOpen = false;
}

void Playback::closeFigure()
{
    if (m_pathOpen)
        m_path.closeSubpath();
}

// Ends the path and uses it up. It calls paint directly, because m_path is already in pixels and
// shape would map it a second time.
void Playback::fillPath()
{
    m_pathOpen = false;
    paint(m_path, true, false);
    m_path = QPainterPath();
}

void Playback::strokePath()
{
    m_pathOpen = false;
    paint(m_path, false, true);
    m_path = QPainterPath();
}

// One call to paint does both, so the outline lies over the fill and their cost is judged
// together.
void Playback::strokeAndFillPath()
{
    m_pathOpen = false;
    paint(m_path, true, true);
    m_path = QPainterPath();
}

// Cuts the path to the picture, breaks it into polygons, joins these into one region and hands
// that to combineClip. The path is used up however this ends; when the budget refuses, the clip is
// left as it was.
void Playback::selectClipPath(ClipMode mode)
{
    m_pathOpen = false;
    // Qt groups the figures that overlap by trying each against each.
    double figures = 0;
    for (int i = 0; i < m_path.elementCount(); ++i)
        figures += m_path.elementAt(i).isMoveTo();
    // The price grows with the square of the count: 10 figures cost 100 pairs, 1000 cost a
    // million.
    if (!spend(RecordWork + FigurePairWork * figures * figures)) {
        m_path = QPainterPath();
        return;
    }
    QPainterPath picture;
    picture.addRect(QRectF(m_image.rect()));
    QPainterPath inside = m_path.intersected(picture);
    QRegion region;
    for (const QPolygonF &polygon : inside.toFillPolygons()) {
        const QRegion figure(polygon.toPolygon(), dc().fillRule);
        // Paid again for each polygon, because joining one takes longer as the region gathers
        // rectangles.
        if (!spend(RegionRectWork * (double(region.rectCount()) + figure.rectCount()))) {
            m_path = QPainterPath();
            return;
        }
        region = region.xored(figure);
    }
    combineClip(region, mode);
    m_path = QPainterPath();
}

// Works on a path that is finished but not yet painted; an open or empty one is left alone.
void Playback::flattenPath()
{
    if (m_pathOpen || m_path.isEmpty() || !spend(RecordWork + PointWork * m_path.elementCount()))
        return;
    QPainterPath flat;
    for (const QPolygonF &polygon : m_path.toSubpathPolygons()) {
        flat.addPolygon(polygon);
        // The polygons show that a figure is closed only by ending where they began. Closing it
        // again keeps the join at that point, where a stroke would otherwise draw two line ends.
        if (polygon.size() > 2 && polygon.isClosed())
            flat.closeSubpath();
    }
    m_path = flat;
}

// Replaces the finished path with the outline of its own stroke, so that a later fill or clip
// takes the shape of the line. The pen from makePen is in pixels, as the path is. If the budget
// refuses, the path stays as it was.
void Playback::widenPath()
{
    if (m_pathOpen || m_path.isEmpty() || dc().pen.style == Pen::Null)
        return;
    const QPen pen = makePen();
    // The outline's points grow with the path's length over the pen's width; both are paid.
    if (!spend(RecordWork + PointWork * m_path.elementCount() + (m_path.length() + pen.widthF()) * pen.widthF()))
        return;
    QPainterPath outline = QPainterPathStroker(pen).createStroke(m_path);
    outline.setFillRule(Qt::WindingFill);
    m_path = outline;
}

} // namespace metafile
