// SPDX-License-Identifier: GPL-3.0-or-later
#include "emfplayer.h"

#include "caps.h"
#include "dib.h"
#include "gdinumbers.h"
#include "messages.h"
#include "objectdecoding.h"
#include "textdrawing.h"
#include "wmfplayer.h"

#include <cmath>
#include <optional>

namespace metafile {
namespace {

// clang-format off
enum Type : std::uint32_t {
    // The values are the record numbers as the file stores them. PolyBezier16 to PolyBezierTo's
    // and PolylineTo's 16-bit forms (85 to 89) stand in the same order as 2 to 6, and playShape
    // turns one into the other by subtraction.
    Header = 1, PolyBezier = 2, Polygon = 3, Polyline = 4, PolyBezierTo = 5, PolylineTo = 6, PolyPolyline = 7,
    PolyPolygon = 8, SetWindowExtEx = 9, SetWindowOrgEx = 10, SetViewportExtEx = 11, SetViewportOrgEx = 12,
    Eof = 14, SetPixelV = 15, SetMapMode = 17, SetBkMode = 18, SetPolyFillMode = 19, SetRop2 = 20,
    SetTextAlign = 22, SetTextColor = 24, SetBkColor = 25, MoveToEx = 27, ExcludeClipRect = 29,
    IntersectClipRect = 30, ScaleViewportExtEx = 31, ScaleWindowExtEx = 32, SaveDc = 33, RestoreDc = 34,
    SetWorldTransform = 35, ModifyWorldTransform = 36, SelectObject = 37, CreatePen = 38,
    CreateBrushIndirect = 39, DeleteObject = 40, AngleArc = 41, Ellipse = 42, Rectangle = 43, RoundRect = 44,
    Arc = 45, Chord = 46, Pie = 47, CreatePalette = 49, LineTo = 54, ArcTo = 55, SetArcDirection = 57,
    BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62, StrokeAndFillPath = 63, StrokePath = 64,
    SelectClipPath = 67, AbortPath = 68, ExtSelectClipRgn = 75, BitBlt = 76, StretchBlt = 77,
    SetDiBitsToDevice = 80, StretchDiBits = 81, ExtCreateFontIndirectW = 82, ExtTextOutA = 83,
    ExtTextOutW = 84, PolyBezier16 = 85, Polygon16 = 86, Polyline16 = 87, PolyBezierTo16 = 88,
    PolylineTo16 = 89, PolyPolyline16 = 90, PolyPolygon16 = 91, CreateMonoBrush = 93,
    CreateDibPatternBrushPt = 94, ExtCreatePen = 95, Comment = 70,
};
// clang-format on

constexpr std::uint32_t kEmfPlusSignature = 0x2B464D45; // "EMF+"

QPointF readPoint(RecordReader &r)
{
    const double x = r.i32();
    return {x, double(r.i32())};
}

// The box keeps its edges as the file gives them, so width and height come out negative when right
// is less than left or bottom less than top. Callers that need a positive size take the absolute
// value or refuse the box.
QRectF readBox(RecordReader &r)
{
    const double left = r.i32(), top = r.i32(), right = r.i32(), bottom = r.i32();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QPolygonF readPoints(RecordReader &r, qint64 count, bool small)
{
    QPolygonF points;
    // The count comes from the file, so it is held against the bytes that are left before memory
    // is reserved: 10 points need 40 bytes as 16-bit pairs and 80 as 32-bit ones. A count that
    // does not fit gives an empty polygon and leaves the reader where it was, with its ok()
    // unchanged.
    if (count < 0 || count > kMaxRecordPoints || count * (small ? 4 : 8) > r.remaining())
        return points;
    points.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        // x is read in a statement of its own because C++ does not fix the order in which the
        // arguments of a constructor call are evaluated; two reads inside the call could swap x
        // and y.
        const double x = small ? r.i16() : r.i32();
        points.append(QPointF(x, small ? r.i16() : r.i32()));
    }
    return points;
}

// Polygons or polylines: their count, the total of points, each one's count, the points.
QList<QPolygonF> readPolyPoly(RecordReader &r, bool small)
{
    r.skip(16);
    const qint64 count = r.u32();
    // The total of points is read past and not relied on; the sizes of the single shapes decide
    // what is read.
    r.u32();
    QList<QPolygonF> shapes;
    // The table of sizes takes four bytes a shape, so this bounds the loop and the list below by
    // the length of the record.
    if (!r.ok() || count * 4 > r.remaining())
        return shapes;
    QList<qint64> sizes;
    for (qint64 i = 0; i < count; ++i)
        sizes.append(r.u32());
    // The sizes are all read before the first point, as the points follow the whole table. A shape
    // that needs more bytes than are left ends the loop, and the shapes before it are kept.
    for (const qint64 n : sizes) {
        if (n * (small ? 4 : 8) > r.remaining())
            break;
        shapes.append(readPoints(r, n, small));
    }
    return shapes;
}

// Reads the six numbers in QTransform's order: the 2x2 part, then the shift. An infinity or NaN
// would spread through the products in transform() to later coordinates, so such a matrix is
// refused as a whole, like one that is cut short, and the caller keeps its old state.
std::optional<QTransform> readXform(RecordReader &r)
{
    double m[6];
    for (double &v : m)
        v = r.f32();
    for (const double v : m)
        if (!std::isfinite(v))
            return std::nullopt;
    if (!r.ok())
        return std::nullopt;
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// The EMF+ records of a comment's parameters, null when it holds none.
QByteArrayView emfPlusRecords(const RecordReader &params)
{
    // Works on a copy, so the caller's reader stays at the start of the parameters.
    RecordReader r = params;
    const qint64 size = r.u32();
    // The size counts the four bytes of the signature too, hence the least value of 4 and the
    // subtraction below: a size of 100 means 96 bytes of records. If only 60 are left, the view is
    // cut to those 60.
    if (r.u32() != kEmfPlusSignature || !r.ok() || size < 4)
        return {};
    const QByteArrayView records = r.bytes(std::min<qint64>(size - 4, r.remaining()));
    // An EMF+ comment without records must differ from a comment of another kind, and play() tells
    // them apart by isNull(). So an empty result becomes a view that is empty but not null.
    return records.isNull() ? QByteArrayView("", 0) : records;
}

// What a file holds besides its header: whether it has EMF+ records (empty when it has
// none) and whether we draw every kind it uses (embedded: whether it may draw metafiles
// inside itself), and whether it has plain records other than comments to fall back on.
struct Contents {
    std::optional<bool> plusPlayable;
    bool plainRecords = false;
};

// A pass over the records that draws nothing, made by render() before its tries. It steps and
// stops as play() does, so it judges the same stretch of the file that play() can reach.
Contents contentsOf(QByteArrayView data, qsizetype start, bool embedded)
{
    Contents contents;
    qsizetype pos = start;
    while (data.size() - pos >= 8) {
        RecordReader head(data.sliced(pos, 8));
        const std::uint32_t type = head.u32();
        const std::uint32_t size = head.u32();
        // A size below 8 does not even cover the record's own head, and a size of 0 would keep the
        // loop on the same spot for good. A size past the end of the data ends the walk too.
        if (type == Eof || size < 8 || size > std::uint64_t(data.size() - pos))
            break;
        contents.plainRecords = contents.plainRecords || type != Comment;
        if (type == Comment) {
            RecordReader r(emfPlusRecords(RecordReader(data.sliced(pos + 8, qsizetype(size) - 8))));
            // An EMF+ record has a head of 12 bytes: type, flags, size and data size. For a
            // comment that is not EMF+ the view is null, and the loop does not run.
            while (r.remaining() >= 12) {
                const qsizetype at = r.position();
                const std::uint16_t plusType = r.u16();
                const std::uint16_t flags = r.u16();
                const qint64 plusSize = r.u32();
                // The size includes the head, of which 8 bytes have been read by now. Skipping
                // size - 8 therefore lands on the next record, and a size below 12 could not hold
                // the head.
                if (plusSize < 12 || !r.skip(plusSize - 8))
                    break;
                // A second reader looks into the record's data, so that what is read there does
                // not move r, which already stands at the next record.
                RecordReader object(r.at(at + 12, plusSize - 12));
                if (flags & 0x8000)
                    object.u32(); // the whole size of an object in pieces
                object.u32();     // version
                // A picture drawn from another metafile inside, where this one may not draw such.
                const bool inside = plusType == 0x4008 && ((flags >> 8) & 0x7F) == 5 && object.u32() == 2;
                // The first EMF+ record gives the value its start, and one record that cannot be
                // drawn makes it false for the rest of the file. A file whose EMF+ comments hold
                // no records leaves it empty, as if it had no EMF+ part.
                contents.plusPlayable =
                    contents.plusPlayable.value_or(true) && EmfPlusPlayer::plays(plusType) && (embedded || !inside);
            }
        }
        pos += qsizetype(size);
    }
    return contents;
}

// How large a device pixel is: in micrometres where the header says, else in millimetres.
// Some writers fill the micrometres with numbers that are not the same screen's size
// (a 1024-pixel screen 6.6 m wide); those are the millimetres' poor copy and are ignored.
QSizeF pixelsPerMillimetre(QByteArrayView data, std::uint32_t headerSize, QPointF devicePixels,
                           QPointF deviceMillimetres)
{
    // 96 pixels to the inch, about 3.78 a millimetre, stands in when the header gives no usable
    // sizes. It also keeps the result above zero, which matters because render() divides by it.
    QSizeF perMillimetre(96 / 25.4, 96 / 25.4);
    if (devicePixels.x() > 0 && devicePixels.y() > 0 && deviceMillimetres.x() > 0 && deviceMillimetres.y() > 0)
        perMillimetre = QSizeF(devicePixels.x() / deviceMillimetres.x(), devicePixels.y() / deviceMillimetres.y());
    // The micrometres are two 32-bit numbers at byte 100, so the header must reach at least byte
    // 108 to hold them.
    if (headerSize >= 108) {
        RecordReader extension(data);
        extension.seek(100);
        const QPointF micrometres = readPoint(extension);
        // Micrometres count when they match the millimetres to within 1 mm, or when there are no
        // millimetres to compare. 320000 against 320 agrees and gives 1024 * 1000 / 320000 = 3.2
        // pixels a millimetre; 6600000 against 320 does not, and the value from the millimetres
        // stays.
        const auto agrees = [](double micro, double milli) {
            return milli <= 0 || std::abs(micro / 1000 - milli) <= 1;
        };
        if (extension.ok() && micrometres.x() > 0 && micrometres.y() > 0 && devicePixels.x() > 0 && devicePixels.y() > 0
            && agrees(micrometres.x(), deviceMillimetres.x()) && agrees(micrometres.y(), deviceMillimetres.y()))
            perMillimetre =
                QSizeF(devicePixels.x() * 1000 / micrometres.x(), devicePixels.y() * 1000 / micrometres.y());
    }
    return perMillimetre;
}

// The size GDI+ gives a metafile drawn as an image, in the units of a source rectangle:
// an EMF's frame in its device pixels, a placeable WMF's box in its own units.
QSizeF sourceUnits(QByteArrayView metafile, QSize drawn)
{
    // Reads the start of the embedded metafile again, since its drawn image no longer tells the
    // units. Where the header gives no usable box, the image's own size in pixels is used.
    RecordReader r(metafile);
    const std::uint32_t first = r.u32();
    if (first == kPlaceableKey) {
        r.u16();
        const double left = r.i16(), top = r.i16(), right = r.i16(), bottom = r.i16();
        // A box may be written mirrored, with right less than left, so the size is the absolute
        // difference. A box without width or height would give a source size of zero and is passed
        // over.
        if (r.ok() && right != left && bottom != top)
            return QSizeF(std::abs(right - left), std::abs(bottom - top));
        return QSizeF(drawn);
    }
    const std::uint32_t headerSize = r.u32();
    r.skip(16);
    const QRectF frame = readBox(r);
    r.skip(4 + 12 + 2 + 14); // signature, version, size, records, handles, description, palette
    const QPointF devicePixels = readPoint(r);
    const QPointF deviceMillimetres = readPoint(r);
    if (first != Header || !r.ok() || frame.width() == 0 || frame.height() == 0)
        return QSizeF(drawn);
    const QSizeF perMillimetre = pixelsPerMillimetre(metafile, headerSize, devicePixels, deviceMillimetres);
    // The frame is in hundredths of a millimetre: 2540 is 25.4 mm, which at 96 / 25.4 pixels a
    // millimetre makes 96 units.
    return QSizeF(std::abs(frame.width()) / 100 * perMillimetre.width(),
                  std::abs(frame.height()) / 100 * perMillimetre.height());
}

// The mode must lie between MM_LOMETRIC and MM_TWIPS, as it becomes the index into the table;
// transform() checks this before it calls. The entries follow the order of the modes: a tenth and
// a hundredth of a millimetre, a hundredth and a thousandth of an inch, and a 1440th of an inch.
double millimetresPerUnit(int metricMode)
{
    static const double units[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    return units[metricMode - gdi::MM_LOMETRIC];
}

} // namespace

// Checks the header, works out the picture's size and the mapping onto it, then plays the records
// in one or two tries, each with a fresh player. The first try that gives a whole picture wins. A
// failure returns a null image with a message.
Picture EmfPlayer::render(QByteArrayView data, QSize visible, const PlayLimits &given)
{
    PlayLimits limits = given;
    RecordReader r(data);
    const std::uint32_t type = r.u32();
    const std::uint32_t headerSize = r.u32();
    r.skip(16); // bounds in device pixels
    const QRectF frameBox = readBox(r);
    // The edges are 32-bit numbers, and their difference can need 33 bits, so it is taken in 64.
    const qint64 frameLeft = qint64(frameBox.left()), frameTop = qint64(frameBox.top());
    const qint64 frameWidth = qint64(frameBox.right()) - frameLeft;
    const qint64 frameHeight = qint64(frameBox.bottom()) - frameTop;
    const std::uint32_t signature = r.u32();
    r.skip(12); // version, size, record count
    const int handles = r.u16();
    r.skip(14); // reserved, description, palette
    const QPointF devicePixels = readPoint(r);
    const QPointF deviceMillimetres = readPoint(r);
    // 88 bytes is the length of the fixed header read above. headerSize is also where the records
    // start, so it must not lie past the end of the data.
    if (!r.ok() || type != Header || signature != kEmfSignature || headerSize < 88 || headerSize > data.size())
        return {{}, messages::badHeader()};

    // The frame is in hundredths of a millimetre, 2540 to the inch, and the picture has 96 pixels
    // to the inch. An A4 frame of 21000 by 29700 becomes 794 by 1123 pixels.
    const qint64 width = std::llround(double(frameWidth) * 96 / 2540);
    const qint64 height = std::llround(double(frameHeight) * 96 / 2540);
    // A mirrored or empty frame ends here, so the divisions by frameWidth and frameHeight below
    // never meet a zero.
    if (width <= 0 || height <= 0)
        return {{}, messages::noSize()};
    const QSize canvas = canvasSize(width, height, visible);
    // The product is taken in 64 bits, as two int sides could overflow before the comparison.
    if (canvas.isEmpty() || qint64(canvas.width()) * canvas.height() > limits.maxPixels)
        return {{}, messages::tooLarge()};

    const QSizeF perMillimetre = pixelsPerMillimetre(data, headerSize, devicePixels, deviceMillimetres);
    // Device pixels to hundredths of a millimetre, then the frame onto the picture.
    const double sx = 100 / perMillimetre.width() * double(width) / double(frameWidth);
    const double sy = 100 / perMillimetre.height() * double(height) / double(frameHeight);
    // The shift brings the frame's corner to the picture's origin. With a frame from 2540 to 5080,
    // width is 96 and the shift is -96. The scale uses width and height and not the canvas, so the
    // mapping does not depend on the canvas size chosen for the view.
    const QTransform deviceToPicture(sx, 0, 0, sy, -double(frameLeft) * width / double(frameWidth),
                                     -double(frameTop) * height / double(frameHeight));

    // The EMF+ part is the picture where there is one and we draw all of it. A file whose
    // EMF+ part uses a record we do not draw, or an image we cannot decode, is drawn from
    // its plain records, and from the EMF+ part only when those draw nothing.
    // Each try paints a picture of its own, so none is made that cannot draw anything new.
    const Contents contents = contentsOf(data, qsizetype(headerSize), limits.embedded);
    const std::optional<bool> plusPlayable = contents.plusPlayable;
    // A file with nothing but EMF+ records gets a single try that draws them, even if some are of
    // a kind we do not draw, because a try that ignores them would have no record to play.
    const QList<Plus> order = !plusPlayable            ? QList<Plus>{Plus::Ignore}
                              : !contents.plainRecords ? QList<Plus>{Plus::Draw}
                              : *plusPlayable          ? QList<Plus>{Plus::Draw, Plus::Ignore}
                                                       : QList<Plus>{Plus::Ignore, Plus::Draw};
    Picture partial;
    std::optional<QString> firstRefusal;
    QImage picture;
    for (const Plus plus : order) {
        // The image is null before the first try, and again after a try whose picture went into
        // partial, because moving it into the player empties it. A try that drew nothing hands its
        // memory back, and no new image is made.
        if (picture.isNull())
            picture = QImage(canvas, QImage::Format_ARGB32_Premultiplied);
        EmfPlayer player(std::move(picture), deviceToPicture, perMillimetre, plus, limits);
        if (!player.isValid())
            return {{}, messages::noMemory()};
        // The header's count of handles sizes the table before the first record is played, since
        // create and select records refer to objects by their index in it.
        player.gdiState().resizeObjectTable(handles);
        const bool whole = player.play(data, qsizetype(headerSize));
        // A second try has what work and time the first left.
        limits.budget = player.workLeft();
        limits.deadline = player.deadline();
        if (!player.hasDrawn()) {
            // A try that ran out of work or time says why, rather than an earlier one
            // that found nothing to draw.
            if (!firstRefusal || player.isExhausted())
                firstRefusal = player.refusal(whole);
            picture = player.finish(); // its memory serves the next try, cleared
            continue;
        }
        const QString notice = player.cutShort(whole);
        // A try from the plain records is final once it has drawn something, and so is an EMF+ try
        // that left nothing out. An incomplete EMF+ picture is set aside, and the plain records
        // may still replace it.
        if (plus == Plus::Ignore || !player.m_plus.isIncomplete())
            return {player.finish(), {}, notice};
        partial = {player.finish(), {}, notice};
    }
    // Reached when no try returned: the incomplete EMF+ picture is used if there is one, else the
    // reason why nothing was drawn.
    if (!partial.image.isNull())
        return partial;
    return {{}, firstRefusal.value_or(messages::nothingDrawn())};
}

EmfPlayer::EmfPlayer(QImage canvas, const QTransform &deviceToPicture, QSizeF pixelsPerMillimetre, Plus plus,
                     const PlayLimits &limits)
    : Playback(std::move(canvas), limits.budget, limits.deadline)
    , m_deviceToPicture(deviceToPicture)
    , m_pixelsPerMillimetre(pixelsPerMillimetre)
    , m_plusMode(plus)
    , m_limits(limits)
{}

// Draws a metafile found inside an EMF+ image object with a player of its own. The fixed price is
// paid first, because the inner player works on limits of its own and its work is not counted
// here; this player's deadline is passed on to it. An empty result means no picture.
PlusImage EmfPlayer::plusEmbeddedPicture(QByteArrayView metafile)
{
    if (!m_limits.embedded || !spend(kEmbeddedBudget))
        return {};
    Picture inner;
    switch (detect(metafile)) {
    case Format::Emf: inner = render(metafile, QSize(), PlayLimits::inside(deadline())); break;
    case Format::Wmf: inner = WmfPlayer::render(metafile, QSize(), PlayLimits::inside(deadline())); break;
    case Format::None: break;
    }
    const QImage &drawn = inner.image;
    // Its picture is kept in the object table like a bitmap, and paid for like one.
    if (drawn.isNull() || !spend(kDecodeWork * double(drawn.width()) * drawn.height()))
        return {};
    // The first notice from an inner picture is kept, and cutShort() passes it on if this player
    // has none of its own.
    if (m_embeddedNotice.isEmpty())
        m_embeddedNotice = inner.notice;
    // The size in source units goes along with the pixels, as the two can differ: the EMF+
    // record's source rectangle is measured in the former.
    return {drawn, sourceUnits(metafile, drawn.size())};
}

// What happened to this file itself goes before what happened to a picture inside it.
QString EmfPlayer::cutShort(bool reachedEnd) const
{
    const QString own = notice(reachedEnd);
    return own.isEmpty() ? m_embeddedNotice : own;
}

// Builds the way from logical coordinates to picture pixels afresh from the current device
// context, so a change made by playState() counts from the next call on. MM_TEXT keeps the scale
// of 1.
QTransform EmfPlayer::transform() const
{
    const DeviceContext &state = dc();
    double sx = 1, sy = 1;
    if (state.mapMode >= gdi::MM_LOMETRIC && state.mapMode <= gdi::MM_TWIPS) {
        const double mm = millimetresPerUnit(state.mapMode);
        sx = mm * m_pixelsPerMillimetre.width();
        // In the metric modes y grows upwards and on the device downwards, hence the minus. In
        // MM_LOMETRIC, 254 units to the right are 25.4 mm, or 96 device pixels at 96 pixels to the
        // inch.
        sy = -mm * m_pixelsPerMillimetre.height();
    } else if (state.mapMode == gdi::MM_ISOTROPIC || state.mapMode == gdi::MM_ANISOTROPIC) {
        // An extent of zero, which a record may set, counts as 1 here so that the division below
        // stays finite.
        const double wx = state.windowExt.x() != 0 ? state.windowExt.x() : 1;
        const double wy = state.windowExt.y() != 0 ? state.windowExt.y() : 1;
        sx = state.viewportExt.x() / wx;
        sy = state.viewportExt.y() / wy;
        if (state.mapMode == gdi::MM_ISOTROPIC) {
            // The isotropic mode uses one scale for both axes, the smaller in size, and each axis
            // keeps its direction: 2 and -3 become 2 and -2.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    // The shift puts the window's origin on the viewport's. With a window origin of 100, a scale
    // of 0.5 and a viewport origin of 20 it is 20 - 50 = -30, and 100 * 0.5 - 30 gives 20.
    const QTransform page(sx, 0, 0, sy, state.viewportOrg.x() - state.windowOrg.x() * sx,
                          state.viewportOrg.y() - state.windowOrg.y() * sy);
    // QTransform applies the left factor first: world, then page, then device to picture. Another
    // order would scale shifts by the wrong factor.
    return state.world * page * m_deviceToPicture;
}

// Plays the records from start up to Eof. False means that the records broke off: a bad size, or
// the data ended without an Eof. Running out of work or time gives true, as isExhausted() reports
// that by itself.
bool EmfPlayer::play(QByteArrayView data, qsizetype start)
{
    qsizetype pos = start;
    while (data.size() - pos >= 8 && !isExhausted()) {
        RecordReader head(data.sliced(pos, 8));
        const std::uint32_t type = head.u32();
        const std::uint32_t size = head.u32();
        if (type == Eof)
            return true;
        if (size < 8 || size > std::uint64_t(data.size() - pos))
            return false;
        // There are two views of one record: params starts after the 8-byte head and is read in
        // sequence, while record includes the head, because the offsets stored in bitmap and text
        // records count from the record's first byte.
        const RecordReader record(data.sliced(pos, qsizetype(size)));
        RecordReader params(data.sliced(pos + 8, qsizetype(size) - 8));
        if (type == Comment) {
            if (m_plusMode == Plus::Draw) {
                if (const QByteArrayView records = emfPlusRecords(params); !records.isNull())
                    m_plus.play(records);
            }
        } else if (m_plusMode == Plus::Ignore || !m_plus.started() || m_plus.plainRecordsWanted()) {
            // A file with both parts describes the same picture twice. Once the EMF+ part has
            // started, plain records are left out, or they would be painted over it, except while
            // the EMF+ player asks for them.
            playRecord(type, params, record);
        }
        pos += qsizetype(size);
    }
    return isExhausted();
}

void EmfPlayer::playRecord(std::uint32_t type, RecordReader &r, const RecordReader &record)
{
    // The groups are asked in turn until one knows the type. A group that answers false has not
    // touched r, so the next one finds it at the first parameter; a new group must keep to this.
    // True means that the type was recognised, not that something was drawn. A type no group knows
    // is passed over.
    playState(type, r) || playClip(type, r) || playObject(type, r, record) || playShape(type, r) || playPath(type, r)
        || playText(type, r, record) || playBitmap(type, r, record);
}

bool EmfPlayer::playState(std::uint32_t type, RecordReader &r)
{
    // The cases read their values first and store them only if the reader is still ok, so a record
    // that is too short leaves the state as it was. The save and restore cases do not use this
    // reference, as the current context may change under it.
    DeviceContext &state = dc();
    // clang-format off
    switch (type) {
    case SaveDc: gdiState().save(); break;
    case RestoreDc: { const int relative = r.i32(); if (r.ok()) gdiState().restore(relative); break; }
    case SetBkColor: { const QColor c = readColour(r); if (r.ok()) state.backColour = c; break; }
    case SetTextColor: { const QColor c = readColour(r); if (r.ok()) state.textColour = c; break; }
    case SetBkMode: { const auto mode = r.u32(); if (r.ok()) state.opaqueBackground = mode == gdi::OPAQUE; break; }
    // Modes outside the range are dropped here, since transform() and the table in
    // millimetresPerUnit() rely on a known one.
    case SetMapMode: { const auto mode = r.u32(); if (r.ok() && mode >= gdi::MM_TEXT && mode <= gdi::MM_ANISOTROPIC) state.mapMode = int(mode); break; }
    case SetRop2: { const auto rop = r.u32(); if (r.ok()) state.rop2 = int(rop & 0xFF); break; }
    case SetPolyFillMode: {
        const auto mode = r.u32();
        if (r.ok())
            state.fillRule = mode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    }
    case SetTextAlign: { const auto align = r.u32(); if (r.ok()) state.textAlign = align; break; }
    case SetArcDirection: { const auto direction = r.u32(); if (r.ok()) state.arcClockwise = direction == gdi::AD_CLOCKWISE; break; }
    case SetWindowOrgEx: { const QPointF p = readPoint(r); if (r.ok()) state.windowOrg = p; break; }
    case SetWindowExtEx: { const QPointF p = readPoint(r); if (r.ok()) state.windowExt = p; break; }
    case SetViewportOrgEx: { const QPointF p = readPoint(r); if (r.ok()) state.viewportOrg = p; break; }
    case SetViewportExtEx: { const QPointF p = readPoint(r); if (r.ok()) state.viewportExt = p; break; }
    case ScaleWindowExtEx: case ScaleViewportExtEx: {
        // The numbers are doubles, so the product with the extent cannot overflow an int and no
        // fraction is lost: an extent of 5 scaled by 1 / 2 becomes 2.5. A zero denominator leaves
        // the extent alone.
        const double xNum = r.i32(), xDenom = r.i32(), yNum = r.i32(), yDenom = r.i32();
        if (!r.ok() || xDenom == 0 || yDenom == 0)
            break;
        QPointF &ext = type == ScaleWindowExtEx ? state.windowExt : state.viewportExt;
        ext = QPointF(ext.x() * xNum / xDenom, ext.y() * yNum / yDenom);
        break;
    }
    case SetWorldTransform: {
        if (const auto xform = readXform(r))
            state.world = *xform;
        break;
    }
    case ModifyWorldTransform: {
        const auto xform = readXform(r);
        const auto mode = r.u32();
        if (!xform || !r.ok())
            break;
        switch (mode) {
        case 1: state.world = QTransform(); break;
        // The new matrix on the left acts on points before the present world transform, on the
        // right (mode 3) after it. Mode 1 resets the transform and mode 4 replaces it.
        case 2: state.world = *xform * state.world; break;
        case 3: state.world = state.world * *xform; break;
        case 4: state.world = *xform; break;
        default: break;
        }
        break;
    }
    default: return false;
    }
    // clang-format on
    return true;
}

bool EmfPlayer::playClip(std::uint32_t type, RecordReader &r)
{
    // clang-format off
    switch (type) {
    case IntersectClipRect: { const QRectF box = readBox(r); if (r.ok()) intersectClip(box); break; }
    case ExcludeClipRect: { const QRectF box = readBox(r); if (r.ok()) excludeClip(box); break; }
    case SelectClipPath: {
        const auto mode = r.u32();
        // ClipMode takes over the numbers of the RGN_ modes, so the value must be in their range
        // before the cast.
        if (r.ok() && mode >= gdi::RGN_AND && mode <= gdi::RGN_COPY)
            selectClipPath(ClipMode(mode));
        break;
    }
    case ExtSelectClipRgn: {
        const qint64 dataSize = r.u32();
        const auto mode = r.u32();
        if (!r.ok() || mode < gdi::RGN_AND || mode > gdi::RGN_COPY)
            break;
        // With no region data, RGN_COPY means no clipping at all; the other modes have nothing to
        // combine with and change nothing.
        if (dataSize == 0) {
            if (mode == gdi::RGN_COPY)
                resetClip();
            break;
        }
        // The region's rectangles are in device pixels, past every logical mapping.
        r.skip(8);
        // The count lies between the header's size and type, skipped above, and the region's size
        // and bounds, skipped below. Each rectangle takes 16 bytes, which the next check holds
        // against the rest of the record.
        const qint64 count = r.u32();
        r.skip(20);
        if (!r.ok() || count * 16 > r.remaining())
            break;
        QList<QRect> rects;
        for (qint64 i = 0; i < count; ++i) {
            const QRectF box = readBox(r);
            // Cutting the box to the picture first keeps the numbers small enough for QRect's
            // ints. toAlignedRect() then rounds outwards, so a box from 1.2 to 3.7 covers 1 to 4.
            const QRectF mapped = m_deviceToPicture.mapRect(box) & QRectF(QPointF(0, 0), QSizeF(size()));
            if (!mapped.isEmpty())
                rects.append(mapped.toAlignedRect());
        }
        QRegion region;
        region.setRects(rects.constData(), int(rects.size()));
        // The region is combined even if no rectangle is left, because a region wholly outside the
        // picture still affects the clip: copied, it leaves nothing to draw on.
        combineClip(region, ClipMode(mode));
        break;
    }
    default: return false;
    }
    // clang-format on
    return true;
}

bool EmfPlayer::playObject(std::uint32_t type, RecordReader &r, const RecordReader &record)
{
    // clang-format off
    switch (type) {
    case SelectObject: { const auto index = r.u32(); if (r.ok()) gdiState().selectObject(index); break; }
    case DeleteObject: { const auto index = r.u32(); if (r.ok()) gdiState().deleteObject(index); break; }
    case CreatePen: {
        const auto index = r.u32();
        const auto style = r.u32();
        const double width = r.i32();
        // The pen's width is stored as a point, and its y is read past to reach the colour.
        r.i32();
        const QColor colour = readColour(r);
        if (!r.ok())
            break;
        gdiState().putObject(index, decodePen(style, width, colour));
        break;
    }
    case ExtCreatePen: {
        const auto index = r.u32();
        r.skip(16); // a pattern bitmap for the pen's brush, which we draw in its colour
        const auto style = r.u32();
        const double width = r.u32();
        const auto brushStyle = r.u32();
        const QColor colour = readColour(r);
        if (!r.ok())
            break;
        // A cosmetic pen is one pixel wide.
        Pen pen = decodePen(style, (style & gdi::PS_TYPE_MASK) != gdi::PS_COSMETIC ? width : 0, colour);
        // The brush style overrules the line style: a pen with an empty brush draws nothing,
        // whatever its dashes.
        if (brushStyle == gdi::BS_NULL)
            pen.style = Pen::Null;
        gdiState().putObject(index, pen);
        break;
    }
    case CreateBrushIndirect: {
        const auto index = r.u32();
        const auto style = r.u32();
        const QColor colour = readColour(r);
        const auto hatch = r.u32();
        if (!r.ok())
            break;
        gdiState().putObject(index, decodeBrush(style, colour, hatch));
        break;
    }
    case CreateDibPatternBrushPt: case CreateMonoBrush: {
        const auto index = r.u32();
        const auto usage = r.u32();
        const qint64 offHeader = r.u32(), header = r.u32(), offBits = r.u32(), bits = r.u32();
        if (!r.ok())
            break;
        Brush brush;
        brush.style = Brush::Pattern;
        brush.colour = Qt::black;
        // Both offsets count from the start of the record, hence record and not r. Header and bits
        // are separate ranges and need not lie next to each other.
        brush.pattern = decodeBitmap(record.at(offHeader, header), record.at(offBits, bits), usage == gdi::DIB_PAL_COLORS);
        gdiState().putObject(index, brush);
        break;
    }
    case ExtCreateFontIndirectW: {
        const auto index = r.u32();
        Font font;
        font.height = r.i32();
        font.width = r.i32();
        font.escapement = r.i32();
        r.i32(); // orientation
        font.weight = r.i32();
        font.italic = r.u8();
        font.underline = r.u8();
        font.strikeOut = r.u8();
        font.charset = r.u8();
        r.skip(4);
        if (!r.ok())
            break;
        // The name has at most 32 UTF-16 units. A shorter record gives what it has, and the mask
        // drops an odd last byte, so 7 bytes left make 3 units.
        const QByteArrayView face = r.bytes(std::min<qsizetype>(64, r.remaining() & ~qsizetype(1)));
        QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(face.data()), face.size() / 2);
        // The name ends at the first zero, and what follows in the field is not part of it. A name
        // that fills all 32 units has no zero and is taken whole.
        if (const qsizetype end = name.indexOf(QChar(0)); end >= 0)
            name.truncate(end);
        font.face = name;
        gdiState().putObject(index, font);
        break;
    }
    // A palette is not used for drawing, but it takes its place in the table, so that records that
    // select or delete that index find an entry there.
    case CreatePalette: { const auto index = r.u32(); if (r.ok()) gdiState().putObject(index, Placeholder{}); break; }
    default: return false;
    }
    // clang-format on
    return true;
}

bool EmfPlayer::playShape(std::uint32_t type, RecordReader &r)
{
    // clang-format off
    switch (type) {
    case Polygon: case Polyline: case PolyBezier: case PolylineTo: case PolyBezierTo:
    case Polygon16: case Polyline16: case PolyBezier16: case PolylineTo16: case PolyBezierTo16: {
        const bool small = type >= PolyBezier16;
        // Brings the 16-bit types onto their 32-bit twins, so one switch serves both: Polygon16 is
        // 86 - 85 + 2 = 3, Polygon. What is left for the default below is PolyBezierTo.
        const std::uint32_t kind = small ? type - PolyBezier16 + PolyBezier : type;
        r.skip(16);
        const QPolygonF points = readPoints(r, r.u32(), small);
        if (!r.ok())
            break;
        switch (kind) {
        case Polygon: polygons({points}); break;
        case Polyline: polyline(points); break;
        case PolyBezier: polyBezier(points, false); break;
        case PolylineTo: polylineTo(points); break;
        default: polyBezier(points, true); break;
        }
        break;
    }
    case PolyPolygon: case PolyPolygon16: polygons(readPolyPoly(r, type == PolyPolygon16)); break;
    case PolyPolyline: case PolyPolyline16:
        // Each line is drawn by itself, while the polygons above go in one call, since the fill
        // rule decides how overlapping ones fill together.
        for (const QPolygonF &line : readPolyPoly(r, type == PolyPolyline16))
            polyline(line);
        break;
    case MoveToEx: { const QPointF p = readPoint(r); if (r.ok()) moveTo(p); break; }
    case LineTo: { const QPointF p = readPoint(r); if (r.ok()) lineTo(p); break; }
    case Rectangle: { const QRectF box = readBox(r); if (r.ok()) rectangle(box); break; }
    case Ellipse: { const QRectF box = readBox(r); if (r.ok()) ellipse(box); break; }
    case RoundRect: {
        const QRectF box = readBox(r);
        const QPointF corner = readPoint(r);
        if (r.ok())
            roundRect(box, QSizeF(corner.x(), corner.y()));
        break;
    }
    case Arc: case ArcTo: case Pie: case Chord: {
        const QRectF box = readBox(r);
        const QPointF start = readPoint(r);
        const QPointF end = readPoint(r);
        if (!r.ok())
            break;
        const ArcKind kind = type == Arc ? ArcKind::Arc : type == ArcTo ? ArcKind::ArcTo : type == Pie ? ArcKind::Pie : ArcKind::Chord;
        arc(box, start, end, kind);
        break;
    }
    case AngleArc: {
        const QPointF centre = readPoint(r);
        const double radius = r.u32();
        const double start = r.f32();
        const double sweep = r.f32();
        if (r.ok())
            angleArc(centre, radius, start, sweep);
        break;
    }
    case SetPixelV: {
        const QPointF p = readPoint(r);
        const QColor colour = readColour(r);
        if (r.ok())
            setPixel(p, colour);
        break;
    }
    default: return false;
    }
    // clang-format on
    return true;
}

// The reader has no name because the parameters of these records are not used: the path itself was
// gathered by the shape records before.
bool EmfPlayer::playPath(std::uint32_t type, RecordReader &)
{
    switch (type) {
    case BeginPath: beginPath(); break;
    case EndPath: endPath(); break;
    case CloseFigure: closeFigure(); break;
    case FillPath: fillPath(); break;
    case StrokePath: strokePath(); break;
    case StrokeAndFillPath: strokeAndFillPath(); break;
    case AbortPath: abortPath(); break;
    default: return false;
    }
    return true;
}

bool EmfPlayer::playText(std::uint32_t type, RecordReader &r, const RecordReader &record)
{
    if (type != ExtTextOutW && type != ExtTextOutA)
        return false;
    r.skip(16 + 12); // bounds, graphics mode and scales
    const QPointF reference = readPoint(r);
    const qint64 count = r.u32();
    const qint64 offString = r.u32();
    const unsigned options = r.u32();
    QRectF box;
    if (!(options & gdi::ETO_NO_RECT)) // a rectangle, unless the writer said there is none
        box = readBox(r);
    const qint64 offDx = r.u32();
    // True although nothing is drawn: the type is known, and no other group should try the record.
    if (!r.ok())
        return true;
    // The string and the advances lie after the fixed part of the record; an offset into
    // that part (0 says there are no advances) points at no text.
    const qint64 fixedPart = 8 + 16 + 12 + ((options & gdi::ETO_NO_RECT) ? 24 : 40);
    const bool wide = type == ExtTextOutW;
    const QByteArrayView bytes =
        offString >= fixedPart ? record.at(offString, count * (wide ? 2 : 1)) : QByteArrayView();
    // Text that is declared but cannot be reached is left out. A record that declares no
    // characters goes on, since its rectangle may still have to be filled.
    if (bytes.isEmpty() && count > 0)
        return true;
    // The 8-bit form is decoded by the selected font's character set, so the font must have been
    // selected before this record.
    const QString string = wide ? QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.data()), bytes.size() / 2)
                                : decodeText(bytes, dc().hasFont ? dc().font.charset : int(gdi::DEFAULT_CHARSET));
    // Advances per character, or per character and line when ETO_PDY doubles them.
    const int stride = (options & gdi::ETO_PDY) ? 2 : 1;
    QList<double> advances;
    RecordReader dx(offDx >= fixedPart ? record.at(offDx, count * 4 * stride) : QByteArrayView());
    // The advances belong to the count in the record. A multi-byte character set can turn 4 bytes
    // into 2 characters; the advances would then land on the wrong ones and are left out.
    if (dx.data().size() > 0 && string.size() == count) {
        for (qint64 i = 0; i < count; ++i) {
            advances.append(dx.i32());
            // With ETO_PDY the advances come in pairs, x then y. The y part is read to keep in
            // step, and not used.
            if (stride == 2)
                dx.i32();
        }
    }
    text(reference, string, advances, options, box);
    return true;
}

bool EmfPlayer::playBitmap(std::uint32_t type, RecordReader &r, const RecordReader &record)
{
    switch (type) {
    case BitBlt:
    case StretchBlt: {
        r.skip(16);
        const QPointF dest = readPoint(r);
        const QPointF destSize = readPoint(r);
        const auto rop = r.u32();
        const QPointF src = readPoint(r);
        r.skip(24 + 4); // the source's transform and background
        const auto usage = r.u32();
        const qint64 offHeader = r.u32(), header = r.u32(), offBits = r.u32(), bits = r.u32();
        // A BitBlt record has no source size, as it copies one to one. StretchBlt has its own at
        // the end, after the fields that both share.
        QPointF srcSize = destSize;
        if (type == StretchBlt)
            srcSize = readPoint(r);
        if (!r.ok())
            break;
        const QRectF target(dest, QSizeF(destSize.x(), destSize.y()));
        // No bitmap header means an operation without a source, which works with the brush and the
        // target alone.
        if (header == 0) {
            patternBlit(target, rop);
            break;
        }
        // The source rectangle of these two records counts its rows from the top of the bitmap.
        // The DIB records below leave that argument at its default.
        bitmap(target,
               decodeBitmap(record.at(offHeader, header), record.at(offBits, bits), usage == gdi::DIB_PAL_COLORS),
               QRectF(src, QSizeF(srcSize.x(), srcSize.y())), rop, SourceRows::FromTop);
        break;
    }
    case StretchDiBits:
    case SetDiBitsToDevice: {
        r.skip(16);
        const QPointF dest = readPoint(r);
        const QPointF src = readPoint(r);
        const QPointF srcSize = readPoint(r);
        const qint64 offHeader = r.u32(), header = r.u32(), offBits = r.u32(), bits = r.u32();
        // Here the usage comes after the offsets, in the blit records above before them, so the
        // two cases cannot share their reads.
        const auto usage = r.u32();
        // SetDiBitsToDevice has neither an operation nor a target size: it copies pixels as they
        // are, at the size of the source. StretchDiBits replaces both values with its own.
        quint32 rop = gdi::SRCCOPY;
        QPointF destSize = srcSize;
        if (type == StretchDiBits) {
            rop = r.u32();
            destSize = readPoint(r);
        }
        if (!r.ok())
            break;
        bitmap(QRectF(dest, QSizeF(destSize.x(), destSize.y())),
               decodeBitmap(record.at(offHeader, header), record.at(offBits, bits), usage == gdi::DIB_PAL_COLORS),
               QRectF(src, QSizeF(srcSize.x(), srcSize.y())), rop);
        break;
    }
    default: return false;
    }
    return true;
}

} // namespace metafile
