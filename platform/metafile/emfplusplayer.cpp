// SPDX-License-Identifier: GPL-3.0-or-later
#include "emfplusplayer.h"

#include "caps.h"
#include "geometryclipping.h"
#include "textdrawing.h"

#include <QFontMetricsF>
#include <QPainterPathStroker>

#include <cmath>
#include <numbers>

namespace metafile {
namespace {

// clang-format off
enum Record : std::uint16_t {
    Header = 0x4001, EndOfFile = 0x4002, Comment = 0x4003, GetDC = 0x4004, Object = 0x4008, Clear = 0x4009,
    FillRects = 0x400A, DrawRects = 0x400B, FillPolygon = 0x400C, DrawLines = 0x400D, FillEllipse = 0x400E,
    DrawEllipse = 0x400F, FillPie = 0x4010, DrawPie = 0x4011, DrawArc = 0x4012, FillRegion = 0x4013,
    FillPath = 0x4014, DrawPath = 0x4015, FillClosedCurve = 0x4016, DrawClosedCurve = 0x4017, DrawCurve = 0x4018,
    DrawBeziers = 0x4019, DrawImage = 0x401A, DrawImagePoints = 0x401B, DrawString = 0x401C,
    SetRenderingOrigin = 0x401D, SetAntiAliasMode = 0x401E, SetTextRenderingHint = 0x401F,
    SetTextContrast = 0x4020, SetInterpolationMode = 0x4021, SetPixelOffsetMode = 0x4022,
    SetCompositingMode = 0x4023, SetCompositingQuality = 0x4024, Save = 0x4025, Restore = 0x4026,
    BeginContainer = 0x4027, BeginContainerNoParams = 0x4028, EndContainer = 0x4029, SetWorldTransform = 0x402A,
    ResetWorldTransform = 0x402B, MultiplyWorldTransform = 0x402C, TranslateWorldTransform = 0x402D,
    ScaleWorldTransform = 0x402E, RotateWorldTransform = 0x402F, SetPageTransform = 0x4030, ResetClip = 0x4031,
    SetClipRect = 0x4032, SetClipPath = 0x4033, SetClipRegion = 0x4034, OffsetClip = 0x4035,
    DrawDriverString = 0x4036, SerializableObject = 0x4038,
};
// clang-format on

// Flags of the drawing records.
constexpr std::uint16_t kColourBrush = 0x8000; // the brush is a colour, not an object
constexpr std::uint16_t kSmallPoints = 0x4000; // 16-bit integers rather than floats
// The bit 0x2000 has three meanings, told apart by the record that carries it: the transform
// records read it as kAppend, DrawLines as kClosed, and filled polygons and closed curves as
// kWinding. Test it under the name that fits the record.
constexpr std::uint16_t kAppend = 0x2000;      // a transform applies after the world's
constexpr std::uint16_t kClosed = 0x2000;      // lines close into a polygon
constexpr std::uint16_t kWinding = 0x2000;     // polygons and curves fill by winding
constexpr std::uint16_t kObjectContinues = 0x8000;
constexpr std::uint16_t kDualHeader = 0x0001;

// Within the range that later conversions to integers take.
void clampPath(QPainterPath &path)
{
    // Control points of curves are elements too and are moved like the rest, while the kind of
    // each element stays as it was.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // NaN compares false with both limits, so clamping alone would not bring it into range; it
        // is sent to 0 first.
        const auto clamp = [](double v) {
            return std::isnan(v) ? 0.0 : std::clamp(v, -kMaxCoordinate, kMaxCoordinate);
        };
        path.setElementPositionAt(i, clamp(e.x), clamp(e.y));
    }
}

// Unlike clamped(), which cuts an infinite value to the limit, this turns it into 0. A large
// finite float such as 1e30 still passes and has to be caught later, by isFinite() on the whole
// transform or by clamping the mapped points.
double finite(float v)
{
    return std::isfinite(v) ? double(v) : 0;
}

QPointF clamped(QPointF p)
{
    const auto clamp = [](double v) { return std::isnan(v) ? 0.0 : std::clamp(v, -kMaxCoordinate, kMaxCoordinate); };
    return {clamp(p.x()), clamp(p.y())};
}

// How a transform turns and mirrors, without its scale: text is set at its size in pixels
// and only turned, since a glyph squeezed or blown up by a transform is a picture of its
// own that the font rasterizer makes whole, and it fails on extreme ones.
QTransform upright(const QTransform &t)
{
    // The angle is the direction in which the x axis ends up, and a negative determinant adds a
    // flip of y that applies before the turn. A left-right mirror (m11 = -1, m22 = 1) gives 180
    // degrees and a flip: (x, y) goes to (x, -y) and then to (-x, y), which is the mirror again.
    const double angle = std::atan2(t.m12(), t.m11()) * 180 / std::numbers::pi;
    QTransform turn;
    turn.rotate(std::isfinite(angle) ? angle : 0);
    if (t.determinant() < 0)
        turn.scale(1, -1);
    return turn;
}

QTransform readMatrix(RecordReader &r)
{
    // The floats are read in a loop because the arguments of one call may be evaluated in any
    // order. A short record shows only in r.ok(), which the caller has to test before it uses the
    // result.
    double m[6];
    for (double &v : m)
        v = finite(r.f32());
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// The points through which a cardinal spline of this tension runs, as cubic pieces.
QPainterPath cardinalSpline(const QPolygonF &points, double tension, bool closed)
{
    QPainterPath path;
    const qsizetype n = points.size();
    if (n < 2)
        return path;
    // The control points lie a third of the tension along the line between a point's neighbours.
    // For (0,0), (30,0), (60,0) and tension 0.5, t is 1/6, and the first piece has its control
    // points at x = 5 and x = 20. Tension 0 puts them on the end points, which makes the pieces
    // straight.
    const double t = tension / 3;
    // The pieces ask for neighbours from -1 up to two past the current one. A closed curve wraps
    // round, with n added since % keeps the sign of -1; an open one repeats its end point.
    auto at = [&](qsizetype i) {
        if (closed)
            return points[(i % n + n) % n];
        return points[std::clamp<qsizetype>(i, 0, n - 1)];
    };
    path.moveTo(points[0]);
    // A closed curve has one piece more, from the last point back to the first: 4 points give 4
    // pieces closed and 3 open.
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

// With pie the outline starts at the centre, so arcTo() draws the first straight side by itself
// and closing adds the second. Without it arcMoveTo() goes to the arc's start first, so that no
// line leads there. Start 0 and sweep 90 run from the right of the box to its bottom.
QPainterPath arcPath(const QRectF &box, double start, double sweep, bool pie)
{
    QPainterPath path;
    // Angles run clockwise on the page, as y grows downwards; Qt's run the other way.
    if (pie) {
        path.moveTo(box.center());
        path.arcTo(box, -start, -sweep);
        path.closeSubpath();
    } else {
        path.arcMoveTo(box, -start);
        path.arcTo(box, -start, -sweep);
    }
    return path;
}

} // namespace

EmfPlusPlayer::EmfPlusPlayer(EmfPlusCanvas &canvas)
    : m_canvas(canvas)
{}

// The tests are ranges over the record numbers, so the order of the enum's values matters. 0x4005
// to 0x4007 and 0x4037 fall in the gaps and are refused.
bool EmfPlusPlayer::plays(std::uint16_t type)
{
    return (type >= Header && type <= GetDC) || (type >= Object && type <= DrawDriverString)
           || type == SerializableObject;
}

// Walks the records one after another until fewer than 12 bytes are left, a size does not fit or
// the canvas has no work left. State, objects and a half-received object are members, so they
// carry over from one call to the next.
void EmfPlusPlayer::play(QByteArrayView records)
{
    RecordReader r(records);
    while (r.remaining() >= 12 && !m_canvas.plusExhausted()) {
        const std::uint16_t type = r.u16();
        const std::uint16_t flags = r.u16();
        // size counts the 12 bytes of the record's own header and any padding, dataSize only the
        // payload. For size 28 and dataSize 14, 14 bytes go to the record's reader and 2 are
        // skipped. Both are held in 64 bits so that the subtractions below cannot wrap.
        const qint64 size = r.u32();
        const qint64 dataSize = r.u32();
        if (size < 12 || size - 12 > r.remaining() || dataSize > size - 12)
            return;
        RecordReader data(r.bytes(dataSize));
        r.skip(size - 12 - dataSize);
        // Set anew by each record, so after play() it tells whether the last record reached was a
        // GetDC.
        m_plainWanted = type == GetDC;
        // A flat charge, so that a long run of records that draw nothing uses up the budget too.
        if (!m_canvas.plusSpend(16))
            return;
        playRecord(type, flags, data);
    }
}

void EmfPlusPlayer::playRecord(std::uint16_t type, std::uint16_t flags, RecordReader &r)
{
    switch (type) {
    case Header: {
        r.u32(); // version
        r.u32();
        // The resolution stays as it was when either value is 0, too large or cut off; m_started
        // is set regardless. unitScale() divides these into units, so a 0 here would make the page
        // scale 0.
        const double dpiX = r.u32(), dpiY = r.u32();
        m_started = true;
        if (r.ok() && dpiX > 0 && dpiY > 0 && dpiX < 100000 && dpiY < 100000)
            m_dpi = QSizeF(dpiX, dpiY);
        (void)kDualHeader; // dual or not, the plain records are the fallback
        return;
    }
    case Object: defineObject(flags, r); return;
    default: break;
    }
    // Each function returns true for the types it knows, even when the record was damaged and
    // nothing was done, so the chain stops there and the reader is consumed by one of them only.
    playState(type, flags, r) || playShape(type, flags, r) || playText(type, flags, r) || playImage(type, flags, r);
}

// Pixels of the reference device in one unit. At 96 dpi a point (3) is 96 / 72 = 1.33 pixels, an
// inch (4) is 96 and a millimetre (6) is 3.78.
double EmfPlusPlayer::unitScale(int unit, bool vertical) const
{
    const double dpi = vertical ? m_dpi.height() : m_dpi.width();
    switch (unit) {
    case 3: return dpi / 72;
    case 4: return dpi;
    case 5: return dpi / 300;
    case 6: return dpi / 25.4;
    default: return 1; // world, display and pixel units are the reference device's pixels
    }
}

// QTransform applies the left factor first: world units become page units, then reference pixels,
// then pixels of the picture. With page unit 3, page scale 2 and 96 dpi, the page step multiplies
// by 2.67. It is worked out on each call, since records may change the world or page between
// shapes.
QTransform EmfPlusPlayer::total() const
{
    const QTransform page = QTransform::fromScale(m_state.pageScale * unitScale(m_state.pageUnit, false),
                                                  m_state.pageScale * unitScale(m_state.pageUnit, true));
    return m_state.world * page * m_canvas.plusDeviceToPicture();
}

// Gives null for a number past the table, for an empty slot and for one that holds another kind of
// object. Records name objects with a whole byte, which can exceed the table. The pointer goes
// into the slot itself, so it must not be kept across a new Object record.
template <typename T> const T *EmfPlusPlayer::objectAt(std::uint32_t index) const
{
    return index < m_objects.size() ? std::get_if<T>(&m_objects[index]) : nullptr;
}

const PlusPen *EmfPlusPlayer::penAt(std::uint32_t index) const
{
    return objectAt<PlusPen>(index);
}

// The pen's number sits in the low byte of flags, while the brush comes as a value of its own. A
// missing pen draws nothing.
void EmfPlusPlayer::fillOrStroke(const QPainterPath &world, bool filled, std::uint16_t flags, std::uint32_t brush)
{
    if (filled)
        fill(world, brushFor(flags, brush));
    else if (const PlusPen *pen = penAt(flags & 0xFF))
        stroke(world, *pen);
}

// value is a colour when kColourBrush is set and a slot number otherwise. If the slot has no
// brush, the result has the style NoBrush, on which fill() returns at once.
QBrush EmfPlusPlayer::brushFor(std::uint16_t flags, std::uint32_t value) const
{
    if (flags & kColourBrush)
        return QBrush(EmfPlusObjects::colour(value));
    if (const QBrush *brush = objectAt<QBrush>(value))
        return *brush;
    return QBrush(Qt::NoBrush);
}

// Handed to the object decoder, which asks it whether a bitmap of this many pixels can be paid
// for.
bool EmfPlusPlayer::afford(qint64 pixels)
{
    return m_canvas.plusSpend(kRecordWork + kDecodeWork * double(pixels));
}

void EmfPlusPlayer::defineObject(std::uint16_t flags, RecordReader &r)
{
    // Low byte the slot, next seven bits the kind, top bit the mark of a piece. Flags 0x8503 are a
    // piece of an image (kind 5) for slot 3.
    const int id = flags & 0xFF;
    const int type = (flags >> 8) & 0x7F;
    if (id >= int(m_objects.size()))
        return;
    QByteArrayView data = r.bytes(r.remaining());
    if (flags & kObjectContinues) {
        // Pieces of one object: its whole size, then a part of its bytes.
        RecordReader piece(data);
        const qint64 whole = piece.u32();
        if (!piece.ok())
            return;
        // A piece belongs to what is being gathered only if slot, kind and total size all agree;
        // otherwise the gathered bytes are dropped and gathering starts again.
        if (m_pendingId != id || m_pendingType != type || m_pendingTotal != whole) {
            m_pending.clear();
            m_pendingId = id;
            m_pendingType = type;
            m_pendingTotal = whole;
        }
        m_pending.append(piece.bytes(piece.remaining()));
        // For a total of 1000 sent as 400, 400 and 200 bytes, the first two pieces return here and
        // the third goes on to be decoded, though it still has the flag.
        if (m_pending.size() < whole)
            return;
        data = m_pending;
    } else if (m_pendingId == id) {
        // The last piece comes without the flag.
        m_pending.append(data);
        data = m_pending;
    }
    // An object's points cost what a shape's do, two bytes or more each, before it is read:
    // paths and regions are combined and cut when they are used.
    if (!m_canvas.plusSpend(kRecordWork + kPointWork * double(data.size()) / 2))
        return;
    const EmfPlusObjects::Decoding decoding{
        [this](qint64 pixels) { return afford(pixels); },
        [this](QByteArrayView metafile) { return m_canvas.plusEmbeddedPicture(metafile); }};
    // This replaces what the slot held, and pointers from objectAt() into it with it.
    m_objects[size_t(id)] = EmfPlusObjects::parse(type, data, decoding);
    if (const PlusImage *image = std::get_if<PlusImage>(&m_objects[size_t(id)]);
        type == 5 && (!image || image->image.isNull()))
        m_incomplete = true;
    // data may be a view of m_pending, so the buffer can only be emptied after parsing. This runs
    // after other objects too, so the pieces of one object have to follow each other without
    // another finished object between them.
    m_pendingId = -1;
    m_pending.clear();
}

// Handles the records that change m_state without painting, and takes in those that need no
// action, so that they do not fall through to the drawing functions.
bool EmfPlusPlayer::playState(std::uint16_t type, std::uint16_t flags, RecordReader &r)
{
    State &s = m_state;
    // In m * world the new transform acts first, in world units. With a world that scales by 2, a
    // shift of 10 moves the origin by 20 pixels; appended, it moves it by 10.
    auto apply = [&](const QTransform &m) { s.world = (flags & kAppend) ? s.world * m : m * s.world; };
    // clang-format off
    switch (type) {
    case SetWorldTransform: { const QTransform m = readMatrix(r); if (r.ok()) s.world = m; break; }
    case ResetWorldTransform: s.world = QTransform(); break;
    case MultiplyWorldTransform: { const QTransform m = readMatrix(r); if (r.ok()) apply(m); break; }
    case TranslateWorldTransform: {
        const double dx = finite(r.f32()), dy = finite(r.f32());
        if (r.ok())
            apply(QTransform::fromTranslate(dx, dy));
        break;
    }
    case ScaleWorldTransform: {
        const double sx = finite(r.f32()), sy = finite(r.f32());
        if (r.ok())
            apply(QTransform::fromScale(sx, sy));
        break;
    }
    case RotateWorldTransform: {
        const double angle = finite(r.f32());
        if (r.ok())
            apply(QTransform().rotate(std::fmod(angle, 360.0)));
        // break
        break;
    }
    case SetPageTransform: {
        // An unreadable scale comes out as 0 and is refused with the negative ones. The unit is
        // then kept as well, so that unit and scale change together or not at all.
        const double scale = finite(r.f32());
        if (r.ok() && scale > 0) {
            s.pageUnit = flags & 0xFF;
            s.pageScale = scale;
        }
        break;
    }
    case SetAntiAliasMode: s.smooth = flags & 1; break;
    case Save: case BeginContainerNoParams: case BeginContainer: {
        // Stays the identity for Save and for a container without rectangles, which therefore
        // leave the world as it is.
        QTransform container;
        if (type == BeginContainer) {
            const QRectF to = EmfPlusObjects::rect(r, false), from = EmfPlusObjects::rect(r, false);
            if (from.width() != 0 && from.height() != 0) {
                // Maps the rectangle from onto to. With from (0, 0, 100, 100) and to (10, 10, 50,
                // 50) the scale is 0.5 and the shift 10, so (100, 100) lands on (60, 60). An empty
                // from would divide by zero and leaves the identity instead.
                const double sx = to.width() / from.width(), sy = to.height() / from.height();
                container = QTransform(sx, 0, 0, sy, to.x() - from.x() * sx, to.y() - from.y() * sy);
            }
        }
        // The index is the name under which a later Restore or EndContainer asks for this state.
        // The state is pushed before the container changes the world, so that the restore undoes
        // the container too. The stack is limited to 4096 entries; past that the record has no
        // effect.
        const std::uint32_t index = r.u32();
        if (!r.ok() || m_saved.size() >= 4096)
            break;
        m_saved.emplace_back(index, s);
        s.world = container * s.world;
        break;
    }
    case Restore: case EndContainer: {
        const std::uint32_t index = r.u32();
        if (!r.ok())
            break;
        // Searched from the newest down, since an index may have been used more than once. The
        // match and all states saved after it are dropped, which ends nested saves that were left
        // open. An unknown index changes nothing.
        for (size_t i = m_saved.size(); i-- > 0;) {
            if (m_saved[i].first == index) {
                s = m_saved[i].second;
                m_saved.resize(i);
                break;
            }
        }
        break;
    }
    // clipRegion keeps its old value here, so it may be used only after testing that clip is set,
    // as the painting functions do.
    case ResetClip: s.clip.reset(); break;
    case SetClipRect: {
        const QRectF box = EmfPlusObjects::rect(r, false);
        if (!r.ok())
            break;
        QPainterPath path;
        path.addRect(box);
        setClip(total().map(path), (flags >> 8) & 0x0F);
        break;
    }
    case SetClipPath: {
        if (const QPainterPath *path = objectAt<QPainterPath>(flags & 0xFF))
            setClip(total().map(*path), (flags >> 8) & 0x0F);
        break;
    }
    case SetClipRegion: {
        const PlusRegion *region = objectAt<PlusRegion>(flags & 0xFF);
        if (!region)
            break;
        const int mode = (flags >> 8) & 0x0F;
        // An infinite area has no path to combine. Replacing the clip with it or adding it means
        // no clip at all, and intersecting with it changes nothing.
        if (region->infinite) {
            if (mode == 0 || mode == 2)
                s.clip.reset();
            break;
        }
        setClip(total().map(region->area), mode);
        break;
    }
    case OffsetClip: {
        const double dx = finite(r.f32()), dy = finite(r.f32());
        if (r.ok() && s.clip) {
            // The clip is held in pixels, so the shift is converted as the difference of two
            // mapped points, in which the transform's own translation cancels out.
            const QTransform t = total();
            // Any shift past the picture's reach moves the clip off it all the same.
            const QPointF shift = clamped(t.map(QPointF(dx, dy)) - t.map(QPointF(0, 0)));
            s.clip->translate(shift);
            s.clipRegion.translate(shift.toPoint());
            // A clip moved off the picture lets nothing through, and is kept as nothing so
            // that further moves cannot carry it past the integers' range.
            if (!s.clip->boundingRect().intersects(QRectF(QPointF(0, 0), QSizeF(m_canvas.plusSize())))) {
                s.clip = QPainterPath();
                s.clipRegion = QRegion();
            }
        }
        break;
    }
    case EndOfFile: case Comment: case GetDC: case SetRenderingOrigin: case SetTextRenderingHint:
    case SetTextContrast: case SetInterpolationMode: case SetPixelOffsetMode: case SetCompositingMode:
    case SetCompositingQuality: case SerializableObject:
        break;
    default: return false;
    }
    // clang-format on
    return true;
}

// Combines a shape already in picture pixels with the clip in force. Since the result is kept in
// pixels, later changes to the world or page do not move it. If the transform is not finite or the
// work cannot be paid for, the old clip stays.
void EmfPlusPlayer::setClip(const QPainterPath &pixels, int mode)
{
    const double parts = pixels.elementCount() + (m_state.clip ? m_state.clip->elementCount() : 0);
    if (!isFinite(total()) || !m_canvas.plusSpend(kRecordWork + kPointWork * parts))
        return;
    QPainterPath picture;
    const double reach = 16;
    // The shape is cut to the picture and a margin of 16 pixels, which bounds its coordinates. The
    // same rectangle stands in for a clip that is not set: excluding a shape (mode 4) then leaves
    // the picture with a hole in it.
    picture.addRect(QRectF(QPointF(0, 0), QSizeF(m_canvas.plusSize())).adjusted(-reach, -reach, reach, reach));
    const QPainterPath shape = pixels.intersected(picture);
    const QPainterPath base = m_state.clip.value_or(picture);
    // Replacing the clip cuts the shape to a rectangle, which Qt does in one pass; combining
    // it with the clip in force works through where their edges cross, three times over
    // for the part in one but not both.
    const double booleans = mode == 3 ? 3 : mode >= 1 && mode <= 5 ? 1 : 0;
    if (booleans > 0 && !m_canvas.plusSpend(booleans * booleanWork(base, shape, kPaintBudget)))
        return;
    // 0 replaces, 1 intersects, 2 unites, 3 keeps what lies in just one of the two, 4 takes the
    // shape out of the clip and 5 takes the clip out of the shape. Other values leave the clip as
    // it is.
    switch (mode) {
    case 0: m_state.clip = shape; break;
    case 1: m_state.clip = base.intersected(shape); break;
    case 2: m_state.clip = base.united(shape); break;
    case 3: m_state.clip = base.united(shape).subtracted(base.intersected(shape)); break;
    case 4: m_state.clip = base.subtracted(shape); break;
    case 5: m_state.clip = shape.subtracted(base); break;
    default: break;
    }
    // Painting clips to whole pixels, as GDI+ does without smoothing, and a region is
    // cheap to clip to however many shapes follow.
    if (m_state.clip)
        m_state.clipRegion = QRegion(m_state.clip->toFillPolygon().toPolygon(), m_state.clip->fillRule());
}

// Builds each figure as a path in world units and passes it to fill() or stroke(), which do the
// mapping to pixels. It returns true for a known type even if the record is cut short or names no
// usable object.
bool EmfPlusPlayer::playShape(std::uint16_t type, std::uint16_t flags, RecordReader &r)
{
    const bool small = flags & kSmallPoints;
    switch (type) {
    case Clear: {
        const QColor colour = EmfPlusObjects::colour(r.u32());
        if (!r.ok())
            break;
        // The rectangle is in pixels already, so it goes straight to paintPixels(), past the world
        // transform; the clip still applies.
        QPainterPath everything;
        everything.addRect(QRectF(QPointF(0, 0), QSizeF(m_canvas.plusSize())));
        paintPixels(everything, QBrush(colour), kRecordWork + area(everything.boundingRect()));
        break;
    }
    case FillRects:
    case DrawRects: {
        const std::uint32_t brush = type == FillRects ? r.u32() : 0;
        const qint64 count = r.u32();
        // A rectangle takes four 16-bit integers or four floats. The count is checked against the
        // bytes left before the loop, which could otherwise run four billion times on a short
        // record; in 64 bits the product cannot overflow.
        if (!r.ok() || count * (small ? 8 : 16) > r.remaining())
            break;
        QPainterPath path;
        for (qint64 i = 0; i < count; ++i)
            path.addRect(EmfPlusObjects::rect(r, small));
        fillOrStroke(path, type == FillRects, flags, brush);
        break;
    }
    case FillPolygon:
    case DrawLines:
    case DrawBeziers: {
        const std::uint32_t brush = type == FillPolygon ? r.u32() : 0;
        const qint64 count = r.u32();
        const QPolygonF points = EmfPlusObjects::points(r, count, flags);
        if (!r.ok() || points.size() < 2)
            break;
        QPainterPath path;
        if (type == DrawBeziers) {
            // One start point, then three points a curve. Of 8 points, 7 make two curves and the
            // last is left out.
            path.moveTo(points[0]);
            for (qsizetype i = 1; i + 2 < points.size(); i += 3)
                path.cubicTo(points[i], points[i + 1], points[i + 2]);
        } else {
            path.addPolygon(points);
            if (type == FillPolygon || (flags & kClosed))
                path.closeSubpath();
        }
        if (type == FillPolygon)
            path.setFillRule((flags & kWinding) ? Qt::WindingFill : Qt::OddEvenFill);
        fillOrStroke(path, type == FillPolygon, flags, brush);
        break;
    }
    case FillEllipse:
    case DrawEllipse: {
        const std::uint32_t brush = type == FillEllipse ? r.u32() : 0;
        const QRectF box = EmfPlusObjects::rect(r, small);
        if (!r.ok())
            break;
        QPainterPath path;
        path.addEllipse(box);
        fillOrStroke(path, type == FillEllipse, flags, brush);
        break;
    }
    case FillPie:
    case DrawPie:
    case DrawArc: {
        const std::uint32_t brush = type == FillPie ? r.u32() : 0;
        const double start = finite(r.f32());
        // More than a full turn would only cover the same ground again. The start angle is reduced
        // by whole turns below, so 725 degrees becomes 5.
        const double sweep = std::clamp(finite(r.f32()), -360.0, 360.0);
        const QRectF box = EmfPlusObjects::rect(r, small);
        if (!r.ok())
            break;
        const QPainterPath path = arcPath(box, std::fmod(start, 360.0), sweep, type != DrawArc);
        fillOrStroke(path, type == FillPie, flags, brush);
        break;
    }
    case FillPath:
    case DrawPath: {
        // The path's slot is in the flags, so this value is the brush when filling and the pen's
        // slot when drawing.
        const std::uint32_t value = r.u32();
        const QPainterPath *path = objectAt<QPainterPath>(flags & 0xFF);
        if (!r.ok() || !path)
            break;
        if (type == FillPath)
            fill(*path, brushFor(flags, value));
        else if (const PlusPen *pen = penAt(value))
            stroke(*path, *pen);
        break;
    }
    case FillRegion: {
        const std::uint32_t value = r.u32();
        const PlusRegion *region = objectAt<PlusRegion>(flags & 0xFF);
        if (!r.ok() || !region)
            break;
        if (region->infinite) {
            QPainterPath everything;
            everything.addRect(QRectF(QPointF(0, 0), QSizeF(m_canvas.plusSize())));
            paintPixels(everything, brushFor(flags, value), kRecordWork + area(everything.boundingRect()));
        } else {
            fill(region->area, brushFor(flags, value));
        }
        break;
    }
    case FillClosedCurve:
    case DrawClosedCurve:
    case DrawCurve: {
        const std::uint32_t brush = type == FillClosedCurve ? r.u32() : 0;
        const double tension = std::clamp(finite(r.f32()), -10.0, 10.0);
        qint64 offset = 0, segments = -1;
        if (type == DrawCurve) {
            offset = r.u32();
            segments = r.u32();
        }
        const qint64 count = r.u32();
        QPolygonF points = EmfPlusObjects::points(r, count, flags);
        if (!r.ok() || points.size() < 2)
            break;
        // The whole curve is built first, even if only a part is wanted, because the pieces at the
        // ends of that part take their direction from points outside it.
        QPainterPath path = cardinalSpline(points, tension, type != DrawCurve);
        if (type == DrawCurve && (offset > 0 || segments < count - 1)) {
            // Only the pieces from offset on, segments of them.
            QPainterPath part;
            for (qint64 i = 0, piece = 0; i < path.elementCount(); ++i) {
                const QPainterPath::Element e = path.elementAt(int(i));
                if (e.type != QPainterPath::CurveToElement)
                    continue;
                // A cubic takes three elements, of which only the first has the type
                // CurveToElement, so piece counts curves. For 5 points with offset 1 and 2
                // segments, pieces 1 and 2 are kept, running from the second point to the fourth.
                // The element before a piece is the end of the one before, where the part has to
                // start.
                if (piece >= offset && piece < offset + segments && i + 2 < path.elementCount()) {
                    if (part.isEmpty())
                        part.moveTo(path.elementAt(int(i) - 1));
                    part.cubicTo(e, path.elementAt(int(i) + 1), path.elementAt(int(i) + 2));
                }
                ++piece;
            }
            path = part;
        }
        if (type == FillClosedCurve)
            path.setFillRule((flags & kWinding) ? Qt::WindingFill : Qt::OddEvenFill);
        fillOrStroke(path, type == FillClosedCurve, flags, brush);
        break;
    }
    default: return false;
    }
    return true;
}

// Maps the path to pixels and leaves cutting, clipping and painting to paintPixels(). The cost is
// worked out here, from the points, the visible area and the rows the edges cross.
void EmfPlusPlayer::fill(const QPainterPath &world, const QBrush &brush)
{
    if (brush.style() == Qt::NoBrush)
        return;
    const QTransform t = total();
    if (!isFinite(t))
        return;
    // The path is handed over in pixels, so a gradient or texture laid out in world units has to
    // be mapped along with it. A solid colour looks the same wherever it lies.
    QBrush painted = brush;
    if (brush.style() != Qt::SolidPattern)
        painted.setTransform(brush.transform() * t);
    QPainterPath pixels = t.map(world);
    pixels.setFillRule(world.fillRule());
    const QRectF picture(QPointF(0, 0), QSizeF(m_canvas.plusSize()));
    paintPixels(pixels, painted,
                kRecordWork + kPointWork * pixels.elementCount() + area(pixels.controlPointRect() & picture)
                    + kCrossingWork * rowCrossings(pixels, picture.height()));
}

// The line is mapped first and widened in pixels afterwards, so an uneven transform does not make
// the pen thicker in one direction than in the other.
void EmfPlusPlayer::stroke(const QPainterPath &world, const PlusPen &wanted)
{
    if (wanted.brush.style() == Qt::NoBrush)
        return;
    const QTransform t = total();
    if (!isFinite(t))
        return;
    // A pen in world units grows with the whole transform, by the square root of its area factor:
    // scales of 2 and 8 give 4. One in a page unit ignores world and page: 3 points at 96 dpi are
    // 4 reference pixels, then scaled to the picture.
    const double scale = wanted.unit <= 1 ? std::sqrt(std::abs(t.determinant()))
                                          : unitScale(wanted.unit, false)
                                                * std::sqrt(std::abs(m_canvas.plusDeviceToPicture().determinant()));
    const QRectF picture(QPointF(0, 0), QSizeF(m_canvas.plusSize()));
    // A pen is at least a pixel wide, and never wider than the picture's diagonal.
    const double widest = std::hypot(picture.width(), picture.height()) + 2;
    const double width = std::clamp(std::isfinite(scale) ? wanted.width * scale : 1.0, 1.0, widest);
    QBrush brush = wanted.brush;
    if (brush.style() != Qt::SolidPattern)
        brush.setTransform(brush.transform() * t);
    QPen pen(brush, width, Qt::SolidLine, wanted.cap, wanted.join);
    pen.setMiterLimit(wanted.miterLimit);
    if (!wanted.dashes.isEmpty()) {
        // QPen counts dashes and their offset in pen widths, as PlusPen holds them, so they need
        // no scaling.
        pen.setDashPattern(wanted.dashes);
        pen.setDashOffset(wanted.dashOffset);
    }
    QPainterPath pixels = t.map(world);
    clampPath(pixels);
    // Measured after clamping, so that extreme points cannot stretch it without limit. For a
    // picture of 600 by 800, widest is 1002, and dashes are kept on lines shorter than 8016
    // pixels. The test is negated so that a NaN length also ends up solid.
    const double length = pixels.length();
    // Dashes along a line far longer than the picture would be counted out one by one, most
    // of them outside; such a line is drawn solid.
    if (!wanted.dashes.isEmpty() && !(length < 8 * widest))
        pen.setStyle(Qt::SolidLine);
    // The outline is filled, smoothed or not: two edges a segment, as tall as it and the pen.
    const double crossing = m_state.smooth && width > 4 ? kSmoothOutlineCrossingWork : kCrossingWork;
    const double work = kRecordWork + kPointWork * pixels.elementCount()
                        + (std::min(length, 4 * widest) + width) * width
                        + 2 * crossing * (rowCrossings(pixels, picture.height()) + width * pixels.elementCount());
    // The outline overlaps itself where a line crosses itself or turns sharply; winding fill keeps
    // those places painted, where odd-even would leave holes.
    QPainterPath outline = QPainterPathStroker(pen).createStroke(pixels);
    outline.setFillRule(Qt::WindingFill);
    paintPixels(outline, pen.brush(), work);
}

// The common end of fills and strokes. The path is taken by value because it may be cut here, and
// work is what the caller worked out for it.
void EmfPlusPlayer::paintPixels(QPainterPath pixels, const QBrush &brush, double work)
{
    QPainter *painter = m_canvas.plusPainter();
    if (!painter || pixels.isEmpty())
        return;
    const QRectF picture(QPointF(0, 0), QSizeF(m_canvas.plusSize()));
    // The window reaches 8 pixels past the picture, so the edges made by cutting lie outside it.
    // The test uses the control points, whose rectangle encloses the curves without having to
    // solve them.
    const QRectF window = picture.adjusted(-8, -8, 8, 8);
    if (!window.contains(pixels.controlPointRect())) {
        clampPath(pixels);
        QPainterPath cut;
        cut.addRect(window);
        pixels = pixels.intersected(cut);
    }
    // Both questions come before save(), so a refusal leaves the painter as it was. The second is
    // asked about the path as cut, which is what gets painted.
    if (!m_canvas.plusSpend(work) || !m_canvas.plusRasterized(pixels, m_state.smooth))
        return;
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::Antialiasing, m_state.smooth);
    if (m_state.clip)
        painter->setClipRegion(m_state.clipRegion);
    else
        painter->setClipping(false);
    // brush and path are both in pixels by now.
    painter->fillPath(pixels, brush);
    painter->restore();
    // A bounding box, so the area reported can be larger than what was painted, but it does not
    // reach past the clip's own box.
    QRectF shown = pixels.boundingRect();
    if (m_state.clip)
        shown &= m_state.clip->boundingRect();
    m_canvas.plusDrawn(shown);
}

// DrawString lays text out in a box; DrawDriverString places characters at given points. Both
// start with the brush, and both turn the painter rather than scale it, so the scale has to go
// into the font size.
bool EmfPlusPlayer::playText(std::uint16_t type, std::uint16_t flags, RecordReader &r)
{
    if (type != DrawString && type != DrawDriverString)
        return false;
    const PlusFont *font = objectAt<PlusFont>(flags & 0xFF);
    const std::uint32_t brushValue = r.u32();
    QPainter *painter = m_canvas.plusPainter();
    if (!r.ok() || !font || !painter)
        return true;
    const QBrush brush = brushFor(flags, brushValue);
    const QTransform t = total();
    // One scale for both directions, the square root of the area factor. The negated comparison
    // below refuses NaN along with 0.
    const double s = std::sqrt(std::abs(t.determinant()));
    if (!isFinite(t) || !(s > 0))
        return true;
    // The font's size in world units, then in pixels of the picture.
    const double pageFactor = m_state.pageScale * unitScale(m_state.pageUnit, true);
    // The page factor is divided out here because s contains it again. For 12 points at 96 dpi
    // with the page in points, this is 16 / 1.33 = 12, and times 1.33 in s it is 16 pixels: the
    // page unit does not change the size of such a font, the world scale does.
    const double em = font->unit <= 1 ? font->emSize : font->emSize * unitScale(font->unit, true) / pageFactor;
    const double pixels = em * s;
    if (!std::isfinite(pixels) || pixels < 0.5)
        return true;
    QFont qfont;
    if (!font->family.isEmpty())
        qfont.setFamily(font->family);
    qfont.setPixelSize(int(std::clamp(std::round(pixels), 1.0, 2048.0)));
    qfont.setBold(font->bold);
    qfont.setItalic(font->italic);
    qfont.setUnderline(font->underline);
    qfont.setStrikeOut(font->strikeOut);
    const QFontMetricsF metrics(qfont);
    const QRectF picture(QPointF(0, 0), QSizeF(m_canvas.plusSize()));

    // There is no return between here and restore(); keep it so, or font, clip and transform would
    // leak into what is painted next.
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The clip is in pixels, and QPainter reads a region in the coordinates in force when it is
    // set, so this has to come before setTransform().
    if (m_state.clip)
        painter->setClipRegion(m_state.clipRegion);
    else
        painter->setClipping(false);
    painter->setFont(qfont);
    painter->setPen(QPen(brush, 1));
    QRectF drawn;
    if (type == DrawString) {
        const std::uint32_t formatId = r.u32();
        const qint64 length = r.u32();
        const QRectF layout = EmfPlusObjects::rect(r, false);
        // The length is limited before it is doubled into bytes, so longer text is cut to 32768
        // units.
        const QByteArrayView chars = r.bytes(std::min<qint64>(length, 32768) * 2);
        if (r.ok()) {
            const QString text = withoutUnshowable(
                QString::fromUtf16(reinterpret_cast<const char16_t *>(chars.data()), chars.size() / 2));
            const PlusStringFormat *format = objectAt<PlusStringFormat>(formatId);
            int align = 0;
            switch (format ? format->alignment : 0) {
            case 1: align |= Qt::AlignHCenter; break;
            case 2: align |= Qt::AlignRight; break;
            default: align |= Qt::AlignLeft; break;
            }
            switch (format ? format->lineAlignment : 0) {
            case 1: align |= Qt::AlignVCenter; break;
            case 2: align |= Qt::AlignBottom; break;
            default: align |= Qt::AlignTop; break;
            }
            // The box at its corner on the picture, turned as the world turns it, in pixels.
            const QPointF corner = clamped(t.map(layout.topLeft()));
            QRectF box(0, 0, std::clamp(layout.width() * s, 0.0, kMaxCoordinate),
                       std::clamp(layout.height() * s, 0.0, kMaxCoordinate));
            // A box without width or height sets no limit: its size is then taken from the text
            // and its lines, and nothing is wrapped.
            const bool unbounded = !(box.width() > 0) || !(box.height() > 0);
            if (unbounded)
                box.setSize(QSizeF(metrics.horizontalAdvance(text) + 1, metrics.height() * (text.count(u'\n') + 1)));
            else if (!(format && format->noWrap))
                align |= Qt::TextWordWrap;
            const QTransform toPicture = QTransform::fromTranslate(corner.x(), corner.y()) * upright(t);
            const QRectF bounds = toPicture.mapRect(box);
            if (bounds.intersects(picture.adjusted(-8, -8, 8, 8))
                && m_canvas.plusSpend(4 * kRecordWork + kPointWork * text.size() + area(bounds & picture))) {
                painter->setTransform(toPicture);
                painter->drawText(box, align, text);
                drawn = bounds;
            }
        }
    } else {
        const std::uint32_t options = r.u32();
        const std::uint32_t matrixPresent = r.u32();
        const qint64 count = r.u32();
        // Each character takes 10 bytes: 2 for its code and 8 for its position. All codes come
        // first, then all positions, then the matrix if there is one.
        if (r.ok() && count > 0 && count <= 32768 && count * 10 <= r.remaining()) {
            QString text;
            for (qint64 i = 0; i < count; ++i)
                text.append(QChar(r.u16()));
            text = withoutUnshowable(text);
            QList<QPointF> positions;
            for (qint64 i = 0; i < count; ++i) {
                // x has a statement of its own because the two arguments of QPointF could be
                // evaluated in either order.
                const double x = finite(r.f32());
                positions.append(QPointF(x, finite(r.f32())));
            }
            QTransform extra;
            if (matrixPresent)
                extra = readMatrix(r);
            // Glyph numbers of the font are no characters; only a string given as characters is drawn.
            if (r.ok() && (options & 0x1)) {
                // Each glyph at its own place on the picture, the letters turned as the world turns them.
                const QTransform full = extra * t;
                const QTransform turn = upright(full);
                const QTransform back = turn.inverted();
                QList<QPointF> at;
                QRectF bounds;
                for (const QPointF &p : positions) {
                    // The painter will turn everything it draws, so the position in pixels is
                    // turned back first; the two cancel and the glyph starts at its exact place.
                    at.append(back.map(clamped(full.map(p))));
                    bounds |= QRectF(clamped(full.map(p)), QSizeF(1, 1));
                }
                // The positions are only where glyphs start. The bounds grow by a line's height
                // plus the widest glyph, or plus the whole text when it runs on from the first
                // position.
                const double reach =
                    metrics.height() + (options & 0x4 ? metrics.horizontalAdvance(text) : metrics.maxWidth());
                bounds.adjust(-reach, -reach, reach, reach);
                if (bounds.intersects(picture.adjusted(-8, -8, 8, 8))
                    && m_canvas.plusSpend(4 * kRecordWork + kPointWork * text.size() + area(bounds & picture))) {
                    painter->setTransform(turn);
                    const bool each = !(options & 0x4); // else the first position and natural advances
                    if (each) {
                        for (qsizetype i = 0; i < text.size(); ++i)
                            painter->drawText(at[i], QString(text[i]));
                    } else {
                        painter->drawText(at[0], text);
                    }
                    drawn = bounds & picture;
                }
            }
        }
    }
    painter->restore();
    if (!drawn.isEmpty())
        m_canvas.plusDrawn(drawn);
    return true;
}

// An image that is missing, empty or has no size, or an unusable source rectangle, is noted in
// m_incomplete rather than only passed over.
bool EmfPlusPlayer::playImage(std::uint16_t type, std::uint16_t flags, RecordReader &r)
{
    if (type != DrawImage && type != DrawImagePoints)
        return false;
    const PlusImage *image = objectAt<PlusImage>(flags & 0xFF);
    r.u32(); // image attributes
    r.i32(); // the source's unit: pixels
    const QRectF source = EmfPlusObjects::rect(r, false);
    if (!r.ok() || !image || image->image.isNull() || source.width() == 0 || source.height() == 0
        || !(image->units.width() > 0) || !(image->units.height() > 0)) {
        m_incomplete = true;
        return true;
    }
    QTransform sourceToWorld;
    if (type == DrawImage) {
        const QRectF to = EmfPlusObjects::rect(r, flags & kSmallPoints);
        if (!r.ok())
            return true;
        const double sx = to.width() / source.width(), sy = to.height() / source.height();
        sourceToWorld = QTransform(sx, 0, 0, sy, to.x() - source.x() * sx, to.y() - source.y() * sy);
    } else {
        const qint64 count = r.u32();
        const QPolygonF p = EmfPlusObjects::points(r, count, flags);
        if (!r.ok() || p.size() != 3)
            return true;
        // The source's top left, top right and bottom left corners land on the three points.
        const double m11 = (p[1].x() - p[0].x()) / source.width(), m12 = (p[1].y() - p[0].y()) / source.width();
        const double m21 = (p[2].x() - p[0].x()) / source.height(), m22 = (p[2].y() - p[0].y()) / source.height();
        sourceToWorld = QTransform(m11, m12, m21, m22, p[0].x() - m11 * source.x() - m21 * source.y(),
                                   p[0].y() - m12 * source.x() - m22 * source.y());
    }
    // The source rectangle counts in the image's own units, which a metafile's picture
    // need not have one to a pixel.
    const QTransform pixelsToUnits = QTransform::fromScale(image->units.width() / image->image.width(),
                                                           image->units.height() / image->image.height());
    // The source is converted from units to pixels, and the transform takes the way back first. If
    // 200 pixels stand for 100 units, a source 50 units wide covers 100 pixels, which are mapped
    // to 50 units and then to the world.
    drawImage(image->image, pixelsToUnits.inverted().mapRect(source), pixelsToUnits * sourceToWorld);
    return true;
}

// source is in the image's pixels and sourceToWorld starts from them, so cutting the source down
// does not shift the rest of the image.
void EmfPlusPlayer::drawImage(const QImage &image, const QRectF &source, const QTransform &sourceToWorld)
{
    QPainter *painter = m_canvas.plusPainter();
    const QTransform full = sourceToWorld * total();
    if (!painter || !isFinite(full))
        return;
    // A source of negative width or height is put right for cutting only; the mirroring it stands
    // for is already in the transform.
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
        if (!invertible)
            return;
        const QRectF shows = back.mapRect(window) & visible;
        if (shows.isEmpty())
            return;
        // Rounded outwards to whole source pixels, so those partly in view are kept; the
        // intersection holds the result inside the image.
        visible &= QRectF(QPointF(std::floor(shows.left()), std::floor(shows.top())),
                          QPointF(std::ceil(shows.right()), std::ceil(shows.bottom())));
        bounds = full.mapRect(visible);
    }
    if (!bounds.intersects(window) || !m_canvas.plusSpend(kRecordWork + area(bounds & picture)))
        return;
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_state.clip)
        painter->setClipRegion(m_state.clipRegion);
    else
        painter->setClipping(false);
    // Set after the clip, which counts in picture pixels and would otherwise be transformed as
    // well.
    painter->setTransform(full);
    // Target and source are the same rectangle, since the painter's transform does all the placing
    // and scaling.
    painter->drawImage(visible, image, visible);
    painter->restore();
    m_canvas.plusDrawn(bounds);
}

} // namespace metafile
