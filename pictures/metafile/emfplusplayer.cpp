// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/emfplusplayer.h"

#include "pictures/metafile/caps.h"
#include "pictures/metafile/geometryclipping.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace metafile {

using emfplus::RecordType;

// Only a reference is kept, so the canvas must outlive the player.
EmfPlusPlayer::EmfPlusPlayer(EmfPlusCanvas &canvas)
    : m_canvas(canvas)
{}

// The one table behind both plays() and playRecord(), so a type cannot be reported as played
// without having a function. A new record needs a row here; a type without one gives null.
const EmfPlusPlayer::RecordEntry *EmfPlusPlayer::entryFor(std::uint16_t type)
{
    using P = EmfPlusPlayer;
    // clang-format off
    static constexpr RecordEntry records[] = {
        {RecordType::Header, &P::header},
        {RecordType::EndOfFile, &P::ignore},
        {RecordType::Comment, &P::ignore},
        {RecordType::GetDC, &P::ignore}, // play() notes it: the plain records that follow are wanted
        {RecordType::Object, &P::defineObject},
        {RecordType::SerializableObject, &P::ignore},

        {RecordType::SetWorldTransform, &P::setWorldTransform},
        {RecordType::ResetWorldTransform, &P::resetWorldTransform},
        {RecordType::MultiplyWorldTransform, &P::multiplyWorldTransform},
        {RecordType::TranslateWorldTransform, &P::translateWorldTransform},
        {RecordType::ScaleWorldTransform, &P::scaleWorldTransform},
        {RecordType::RotateWorldTransform, &P::rotateWorldTransform},
        {RecordType::SetPageTransform, &P::setPageTransform},

        {RecordType::SetAntiAliasMode, &P::setAntiAliasMode},
        {RecordType::SetRenderingOrigin, &P::ignore},
        {RecordType::SetTextRenderingHint, &P::ignore},
        {RecordType::SetTextContrast, &P::ignore},
        {RecordType::SetInterpolationMode, &P::ignore},
        {RecordType::SetPixelOffsetMode, &P::ignore},
        {RecordType::SetCompositingMode, &P::ignore},
        {RecordType::SetCompositingQuality, &P::ignore},
        {RecordType::Save, &P::save},
        {RecordType::Restore, &P::restore},
        {RecordType::BeginContainer, &P::beginContainer},
        {RecordType::BeginContainerNoParams, &P::beginContainerNoParams},
        {RecordType::EndContainer, &P::endContainer},

        {RecordType::ResetClip, &P::resetClip},
        {RecordType::SetClipRect, &P::setClipRect},
        {RecordType::SetClipPath, &P::setClipPath},
        {RecordType::SetClipRegion, &P::setClipRegion},
        {RecordType::OffsetClip, &P::offsetClip},

        {RecordType::Clear, &P::clear},
        {RecordType::FillRects, &P::fillRects},
        {RecordType::DrawRects, &P::drawRects},
        {RecordType::FillPolygon, &P::fillPolygon},
        {RecordType::DrawLines, &P::drawLines},
        {RecordType::DrawBeziers, &P::drawBeziers},
        {RecordType::FillEllipse, &P::fillEllipse},
        {RecordType::DrawEllipse, &P::drawEllipse},
        {RecordType::FillPie, &P::fillPie},
        {RecordType::DrawPie, &P::drawPie},
        {RecordType::DrawArc, &P::drawArc},
        {RecordType::FillPath, &P::fillPath},
        {RecordType::DrawPath, &P::drawPath},
        {RecordType::FillRegion, &P::fillRegion},
        {RecordType::FillClosedCurve, &P::fillClosedCurve},
        {RecordType::DrawClosedCurve, &P::drawClosedCurve},
        {RecordType::DrawCurve, &P::drawCurve},

        {RecordType::DrawString, &P::drawString},
        {RecordType::DrawDriverString, &P::drawDriverString},

        {RecordType::DrawImage, &P::drawImage},
        {RecordType::DrawImagePoints, &P::drawImagePoints},
    };
    // clang-format on
    const auto *found = std::find_if(std::begin(records), std::end(records),
                                     [type](const RecordEntry &e) { return std::uint16_t(e.type) == type; });
    return found == std::end(records) ? nullptr : found;
}

// True for the rows that map to ignore() as well, since those records are handled by doing
// nothing.
bool EmfPlusPlayer::plays(std::uint16_t type)
{
    return entryFor(type) != nullptr;
}

// Walks the records in order, each charged to the canvas's budget before it is played. A malformed
// size ends the walk, since the start of the next record can no longer be found; what was already
// played stays.
void EmfPlusPlayer::play(QByteArrayView records)
{
    RecordReader r(records);
    constexpr qint64 head = emfplus::RecordHeaderSize;
    while (r.remaining() >= head && !m_canvas.plusExhausted()) {
        const std::uint16_t type = r.u16();
        const std::uint16_t flags = r.u16();
        const qint64 size = r.u32();
        const qint64 dataSize = r.u32();
        // size counts the header and any padding, dataSize the data alone. With a 12-byte header,
        // a size of 28 leaves 16 bytes, of which a dataSize of 13 makes 3 padding. A size below
        // the header would make the skip further down negative.
        if (size < head || size - head > r.remaining() || dataSize > size - head)
            return;
        // The record gets a reader over its own data only, so a function that reads too much or
        // too little cannot shift where the next record starts.
        RecordReader data(r.bytes(dataSize));
        r.skip(size - head - dataSize);
        // Set anew by each record, so it is true only while GetDC is the last one seen. It keeps
        // its value after play() returns, for the plain records that come between comments.
        m_plainWanted = type == std::uint16_t(RecordType::GetDC);
        // A flat charge even for ignored records, so that a long run of empty ones also uses up
        // the budget.
        if (!m_canvas.plusSpend(16))
            return;
        playRecord(type, flags, data);
    }
}

// A type without a row is passed over, and the walk in play() goes on.
void EmfPlusPlayer::playRecord(std::uint16_t type, std::uint16_t flags, RecordReader &r)
{
    if (const RecordEntry *entry = entryFor(type))
        (this->*entry->play)(flags, r);
}

// Whether the flags say emfplus::DualHeader or not, the plain records are the fallback.
void EmfPlusPlayer::header(std::uint16_t, RecordReader &r)
{
    r.u32(); // version
    r.u32(); // whether the reference device was a screen or a printer
    const double dpiX = r.u32(), dpiY = r.u32();
    m_started = true;
    // An unusable resolution leaves the earlier one, 96 by 96 at first, but the stream still
    // counts as started. A zero would collapse every length that unitScale() derives from it.
    if (r.ok() && dpiX > 0 && dpiY > 0 && dpiX < 100000 && dpiY < 100000)
        m_dpi = QSizeF(dpiX, dpiY);
}

void EmfPlusPlayer::ignore(std::uint16_t, RecordReader &) {}

// At 96 dots an inch a point is 96 / 72 = 1.33 pixels, a document unit 0.32 and a millimetre 3.78.
// The two directions can differ, as the header gives a resolution for each.
double EmfPlusPlayer::unitScale(int unit, bool vertical) const
{
    const double dpi = vertical ? m_dpi.height() : m_dpi.width();
    switch (unit) {
    case emfplus::Point: return dpi / 72;
    case emfplus::Inch: return dpi;
    case emfplus::Document: return dpi / 300;
    case emfplus::Millimeter: return dpi / 25.4;
    default: return 1; // world, display and pixel units are the reference device's pixels
    }
}

// Qt applies the factors from left to right: world units to page units, those to device pixels,
// and those to the picture. Swapping them would scale the world's translation wrongly. A page
// scale of 2 in inches at 96 dots an inch makes one page unit 192 device pixels.
QTransform EmfPlusPlayer::total() const
{
    const QTransform page = QTransform::fromScale(m_state.pageScale * unitScale(m_state.pageUnit, false),
                                                  m_state.pageScale * unitScale(m_state.pageUnit, true));
    return m_state.world * page * m_canvas.plusDeviceToPicture();
}

// Null both for an index past the table and for a slot that holds another kind of object or
// nothing.
const PlusPen *EmfPlusPlayer::penAt(std::uint32_t index) const
{
    return objectAt<PlusPen>(index);
}

// The brush value matters only to a fill. A missing pen draws nothing, and a missing brush comes
// back from brushFor() as Qt::NoBrush, which makes fill() return at once.
void EmfPlusPlayer::fillOrStroke(const QPainterPath &world, bool filled, std::uint16_t flags, std::uint32_t brush)
{
    if (filled)
        fill(world, brushFor(flags, brush));
    else if (const PlusPen *pen = penAt(emfplus::objectIdOf(flags)))
        stroke(world, *pen);
}

// The pointer is into the current state, so it must be used before the state changes. An empty
// region is not null: it clips everything away.
const QRegion *EmfPlusPlayer::paintClip() const
{
    return m_state.clip ? &m_state.clipRegion : nullptr;
}

// The flag decides what value is: the colour itself, or a slot in the object table.
QBrush EmfPlusPlayer::brushFor(std::uint16_t flags, std::uint32_t value) const
{
    if (flags & emfplus::ColourBrush)
        return QBrush(EmfPlusObjects::colour(value));
    if (const QBrush *brush = objectAt<QBrush>(value))
        return *brush;
    return QBrush(Qt::NoBrush);
}

// Handed to the object decoders as Decoding::afford. It spends as well as asks, so calling it
// twice for the same pixels charges twice.
bool EmfPlusPlayer::afford(qint64 pixels)
{
    return m_canvas.plusSpend(RecordWork + DecodeWork * double(pixels));
}

// Puts an object in its slot, from one record or from pieces gathered in m_pending over several
// calls. Nothing is parsed until the pieces are complete, and the slot keeps its earlier object
// until then.
void EmfPlusPlayer::defineObject(std::uint16_t flags, RecordReader &r)
{
    const int id = emfplus::objectIdOf(flags);
    const int type = emfplus::objectTypeOf(flags);
    if (id >= int(m_objects.size()))
        return;
    QByteArrayView data = r.bytes(r.remaining());
    if (flags & emfplus::ObjectContinues) {
        // Pieces of one object: its whole size, then a part of its bytes.
        RecordReader piece(data);
        const qint64 whole = piece.u32();
        if (!piece.ok())
            return;
        // A piece that differs in slot, type or whole size starts another object, and the
        // unfinished one is dropped.
        if (m_pendingId != id || m_pendingType != type || m_pendingTotal != whole) {
            m_pending.clear();
            m_pendingId = id;
            m_pendingType = type;
            m_pendingTotal = whole;
        }
        m_pending.append(piece.bytes(piece.remaining()));
        if (m_pending.size() < whole)
            return;
        // From here data is a view of m_pending, so the buffer must stay untouched until the
        // object is parsed; it is cleared only at the end.
        data = m_pending;
    } else if (m_pendingId == id) {
        // The last piece comes without the flag.
        m_pending.append(data);
        // This piece has no size in front, so all of its bytes belong to the object.
        data = m_pending;
    }
    // An object's points cost what a shape's do, two bytes or more each, before it is read:
    // paths and regions are combined and cut when they are used.
    if (!m_canvas.plusSpend(RecordWork + PointWork * double(data.size()) / 2))
        return;
    const EmfPlusObjects::Decoding decoding{
        [this](qint64 pixels) { return afford(pixels); },
        [this](QByteArrayView metafile) { return m_canvas.plusEmbeddedPicture(metafile); }};
    // Data that cannot be parsed empties the slot rather than leaving the earlier object there, so
    // later records do not draw with a stale one.
    m_objects[size_t(id)] = EmfPlusObjects::parse(type, data, decoding);
    if (const PlusImage *image = std::get_if<PlusImage>(&m_objects[size_t(id)]);
        type == emfplus::Image && (!image || image->image.isNull()))
        m_incomplete = true;
    // -1 matches no slot, so the next whole object for this id is not taken for a last piece.
    m_pendingId = -1;
    m_pending.clear();
}

// Combines a shape, already in picture pixels, with the clip in force. On a transform that is not
// finite, or a budget that cannot pay, it returns early and the clip stays as it was.
void EmfPlusPlayer::setClip(const QPainterPath &pixels, int mode)
{
    const double parts = pixels.elementCount() + (m_state.clip ? m_state.clip->elementCount() : 0);
    if (!isFinite(total()) || !m_canvas.plusSpend(RecordWork + PointWork * parts))
        return;
    QPainterPath picture;
    const double reach = 16;
    // The picture with a margin stands for "everywhere": 100 by 50 pixels gives a rectangle from
    // (-16, -16) to (116, 66). The margin is wider than the 8 pixels paintPixels() keeps, so the
    // rectangle's own edge does not show.
    picture.addRect(QRectF(QPointF(0, 0), QSizeF(m_canvas.plusSize())).adjusted(-reach, -reach, reach, reach));
    const QPainterPath shape = pixels.intersected(picture);
    // Without a clip the whole picture is the base, so excluding a shape leaves all but that
    // shape, and a union leaves everything.
    const QPainterPath base = m_state.clip.value_or(picture);
    // Replacing the clip cuts the shape to a rectangle, which Qt does in one pass; combining
    // it with the clip in force works through where their edges cross, three times over
    // for the part in one but not both.
    const double booleans = mode == emfplus::Xor                                        ? 3
                            : mode >= emfplus::Intersect && mode <= emfplus::Complement ? 1
                                                                                        : 0;
    // Charged before the switch, since the path operations there are the costly part. Replacing
    // needs none of them and pays nothing more.
    if (booleans > 0 && !m_canvas.plusSpend(booleans * booleanWork(base, shape, PaintBudget)))
        return;
    switch (mode) {
    case emfplus::Replace: m_state.clip = shape; break;
    case emfplus::Intersect: m_state.clip = base.intersected(shape); break;
    case emfplus::Union: m_state.clip = base.united(shape); break;
    // Qt has no such operation on paths, so it is what either covers less what both cover.
    case emfplus::Xor: m_state.clip = base.united(shape).subtracted(base.intersected(shape)); break;
    case emfplus::Exclude: m_state.clip = base.subtracted(shape); break;
    // The reverse of Exclude: what the new shape covers outside the old clip.
    case emfplus::Complement: m_state.clip = shape.subtracted(base); break;
    default: break;
    }
    // Painting clips to whole pixels, as GDI+ does without smoothing, and a region is
    // cheap to clip to however many shapes follow.
    if (m_state.clip)
        m_state.clipRegion = QRegion(m_state.clip->toFillPolygon().toPolygon(), m_state.clip->fillRule());
}

void EmfPlusPlayer::fill(const QPainterPath &world, const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return;
    const QTransform t = total();
    if (!isFinite(t))
        return;
    // A gradient or texture is laid out in world units, so its own transform is followed by the
    // one the shape goes through; otherwise it would not move and scale with the shape. A solid
    // colour looks the same anywhere.
    QBrush painted = brush;
    if (brush.style() != Qt::SolidPattern)
        painted.setTransform(brush.transform() * t);
    QPainterPath pixels = t.map(world);
    pixels.setFillRule(world.fillRule());
    const QRectF picture(QPointF(0, 0), QSizeF(m_canvas.plusSize()));
    // Only the part on the picture counts as area: a shape of 1000 by 1000 pixels around a picture
    // of 100 by 100 pays for the latter. Points and edge crossings are charged on top, as
    // intricate shapes cost more than their area.
    paintPixels(pixels, painted,
                RecordWork + PointWork * pixels.elementCount() + area(pixels.controlPointRect() & picture)
                    + CrossingWork * rowCrossings(pixels, picture.height()));
}

void EmfPlusPlayer::stroke(const QPainterPath &world, const PlusPen &wanted)
{
    if (wanted.brush.style() == Qt::NoBrush)
        return;
    const QTransform t = total();
    if (!isFinite(t))
        return;
    // Units 0 and 1 follow the world transform. One pen width has to serve all directions, so the
    // scale is the root of the determinant: 4 across and 1 down gives 2. Other units skip the
    // world transform and page scale: 2 points at 96 dots an inch, on a picture at half size, are
    // 2 * 1.33 * 0.5 = 1.33 pixels.
    const double scale = wanted.unit <= 1 ? std::sqrt(std::abs(t.determinant()))
                                          : unitScale(wanted.unit, false)
                                                * std::sqrt(std::abs(m_canvas.plusDeviceToPicture().determinant()));
    const QRectF picture(QPointF(0, 0), QSizeF(m_canvas.plusSize()));
    // A pen is at least a pixel wide, and never wider than the picture's diagonal.
    const double widest = std::hypot(picture.width(), picture.height()) + 2;
    // On a picture of 300 by 400 the widest pen is 500 + 2 pixels. A scale that is not finite
    // gives one pixel.
    const double width = std::clamp(std::isfinite(scale) ? wanted.width * scale : 1.0, 1.0, widest);
    QBrush brush = wanted.brush;
    if (brush.style() != Qt::SolidPattern)
        brush.setTransform(brush.transform() * t);
    QPen pen(brush, width, Qt::SolidLine, wanted.cap, wanted.join);
    pen.setMiterLimit(wanted.miterLimit);
    if (!wanted.dashes.isEmpty()) {
        // Qt measures dashes and their offset in pen widths, as PlusPen does, so they need no
        // scaling.
        pen.setDashPattern(wanted.dashes);
        pen.setDashOffset(wanted.dashOffset);
    }
    QPainterPath pixels = t.map(world);
    // Done before the length is measured and the outline built, so both work from the clamped
    // coordinates.
    clampPath(pixels);
    // With a widest pen of 502 pixels, dashes are given up from 8 * 502 = 4016 pixels on. The
    // negated test below also turns a length that is not a number into a solid line.
    const double length = pixels.length();
    // Dashes along a line far longer than the picture would be counted out one by one, most
    // of them outside; such a line is drawn solid.
    if (!wanted.dashes.isEmpty() && !(length < 8 * widest))
        pen.setStyle(Qt::SolidLine);
    // The outline is filled, smoothed or not: two edges a segment, as tall as it and the pen.
    const double crossing = m_state.smooth && width > 4 ? SmoothOutlineCrossingWork : CrossingWork;
    // Length times width stands for the area, with one width more for the ends: 100 pixels at
    // width 5 count (100 + 5) * 5 = 525. The length is capped, as a line far longer than the
    // picture is mostly outside it.
    const double work = RecordWork + PointWork * pixels.elementCount() + (std::min(length, 4 * widest) + width) * width
                        + 2 * crossing * (rowCrossings(pixels, picture.height()) + width * pixels.elementCount());
    // The outline is made in picture pixels, after the mapping, so the pen keeps an even width
    // where the world transform stretches or shears the path.
    QPainterPath outline = QPainterPathStroker(pen).createStroke(pixels);
    // The outline overlaps itself at joins and crossings; an odd-even fill would leave holes
    // there.
    outline.setFillRule(Qt::WindingFill);
    paintPixels(outline, pen.brush(), work);
}

// The last step of both fill() and stroke(): cuts the path to the picture, pays for it, paints it
// and reports the area touched. The path is taken by value because it may be cut.
void EmfPlusPlayer::paintPixels(QPainterPath pixels, const QBrush &brush, double work)
{
    if (!m_canvas.plusPaintable() || pixels.isEmpty())
        return;
    const QRectF picture(QPointF(0, 0), QSizeF(m_canvas.plusSize()));
    const QRectF window = picture.adjusted(-8, -8, 8, 8);
    // The control points enclose the curves, so a path that passes this test lies wholly inside
    // and needs no costly intersection. The margin of 8 pixels keeps the cut edges out of sight.
    if (!window.contains(pixels.controlPointRect())) {
        clampPath(pixels);
        QPainterPath cut;
        cut.addRect(window);
        pixels = pixels.intersected(cut);
    }
    // The budget is asked first; when it cannot pay, plusRasterized() is not called.
    if (!m_canvas.plusSpend(work) || !m_canvas.plusRasterized(pixels, m_state.smooth))
        return;
    m_canvas.plusPaint(paintClip(), [&](QPainter &painter) {
        painter.setRenderHint(QPainter::Antialiasing, m_state.smooth);
        painter.fillPath(pixels, brush);
    });
    QRectF shown = pixels.boundingRect();
    // The clip's bounding box is enough here, so the reported area may be larger than what was
    // painted but leaves none of it out.
    if (m_state.clip)
        shown &= m_state.clip->boundingRect();
    m_canvas.plusDrawn(shown);
}

void EmfPlusPlayer::paintImage(const QImage &image, const QRectF &source, const QTransform &sourceToWorld)
{
    const QTransform full = sourceToWorld * total();
    if (!m_canvas.plusPaintable() || !isFinite(full))
        return;
    // A source rectangle may have a negative width or height, and may reach beyond the image.
    // Cutting it does not move the picture, since the transform maps source coordinates, not the
    // rectangle's corners.
    QRectF visible = source.normalized() & QRectF(image.rect());
    if (visible.isEmpty())
        return;
    const QRectF picture(QPointF(0, 0), QSizeF(m_canvas.plusSize()));
    const QRectF window = picture.adjusted(-2, -2, 2, 2);
    QRectF bounds = full.mapRect(visible);
    if (!window.contains(bounds)) {
        // Only the source pixels that land near the picture.
        bool invertible = false;
        const QTransform back = full.inverted(&invertible);
        // A transform without an inverse flattens the image to a line or a point, so there is
        // nothing to show.
        if (!invertible)
            return;
        const QRectF shows = back.mapRect(window) & visible;
        if (shows.isEmpty())
            return;
        // Rounded outwards to whole source pixels, so that those partly in view are kept: 10.3 to
        // 20.6 becomes 10 to 21. The intersection stops the rounding from passing the visible
        // part.
        visible &= QRectF(QPointF(std::floor(shows.left()), std::floor(shows.top())),
                          QPointF(std::ceil(shows.right()), std::ceil(shows.bottom())));
        // Measured again, so that the charge and the reported area are those of the reduced part.
        bounds = full.mapRect(visible);
    }
    if (!bounds.intersects(window) || !m_canvas.plusSpend(RecordWork + area(bounds & picture)))
        return;
    m_canvas.plusPaint(paintClip(), [&](QPainter &painter) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.setTransform(full);
        // The painter already works in source coordinates, so target and source are the same
        // rectangle and the transform does all the scaling.
        painter.drawImage(visible, image, visible);
    });
    m_canvas.plusDrawn(bounds);
}

} // namespace metafile
