// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/emfplayer.h"

#include "pictures/metafile/caps.h"
#include "pictures/metafile/dib.h"
#include "pictures/metafile/emfplusnumbers.h"
#include "pictures/metafile/gdinumbers.h"
#include "pictures/metafile/geometryclipping.h"
#include "pictures/metafile/messages.h"
#include "pictures/metafile/objectdecoding.h"
#include "pictures/metafile/symbolfont.h"
#include "pictures/metafile/textdrawing.h"
#include "pictures/metafile/wmfplayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace metafile {
namespace {

// clang-format off
enum Type : std::uint32_t {
    // The five 16-bit point records run from PolyBezier16 (85) to PolyBezierTo16 (89) in the same
    // order as PolyBezier (2) to PolyBezierTo (6). playShape subtracts one base and adds the other
    // to turn a small kind into its large one, so these values must keep their spacing.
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
    CreateDibPatternBrushPt = 94, ExtCreatePen = 95, Comment = 70, PolyDraw = 56, FlattenPath = 65,
    WidenPath = 66, FillRgn = 71, FrameRgn = 72, PaintRgn = 74, MaskBlt = 78, PlgBlt = 79, PolyDraw16 = 92,
    PolyTextOutA = 96, PolyTextOutW = 97, SmallTextOut = 108, AlphaBlend = 114, TransparentBlt = 116,
    GradientFill = 118,
};
// clang-format on

QPointF readPoint(RecordReader &r)
{
    const double x = r.i32();
    return {x, double(r.i32())};
}

QRectF readBox(RecordReader &r)
{
    // The corners are kept in the order given: a box whose right lies left of its left gets a
    // negative width. A caller that needs an ordered box normalizes it itself, as readRegion does.
    const double left = r.i32(), top = r.i32(), right = r.i32(), bottom = r.i32();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QPolygonF readPoints(RecordReader &r, qint64 count, bool small)
{
    QPolygonF points;
    // The count is held to MaxRecordPoints before it is multiplied and before memory is reserved
    // for it. A refused count gives an empty polygon and leaves the reader where it was and still
    // ok, so a caller that needs an exact number of points has to compare sizes.
    if (count < 0 || count > MaxRecordPoints || count * (small ? 4 : 8) > r.remaining())
        return points;
    points.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        // The x is read in a statement of its own because the order in which a constructor's
        // arguments are evaluated is not fixed, and two reads inside one call could swap the
        // coordinates.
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
    r.u32();
    QList<QPolygonF> shapes;
    // The count comes from 32 bits and is multiplied in 64, so the product cannot wrap. The total
    // of points was read past and is not used; each shape's own count decides how much is read.
    if (!r.ok() || count * 4 > r.remaining())
        return shapes;
    QList<qint64> sizes;
    for (qint64 i = 0; i < count; ++i)
        sizes.append(r.u32());
    for (const qint64 n : sizes) {
        // A shape whose points run past the record ends the list, and the shapes read before it
        // are still drawn.
        if (n * (small ? 4 : 8) > r.remaining())
            break;
        shapes.append(readPoints(r, n, small));
    }
    return shapes;
}

// A region's rectangles (RegionData: its header, then the rectangles), in logical units.
QList<QRectF> readRegion(RecordReader &r, qint64 dataSize)
{
    QList<QRectF> rects;
    r.u32(); // the header's size
    r.u32(); // its type, rectangles
    const qint64 count = r.u32();
    r.skip(4 + 16); // the rectangles' size and their bounds
    // The 32 bytes are the region header, so the rectangles must fit both in the record and in the
    // declared size less 32: two rectangles need a dataSize of at least 64. A region that fails
    // gives no rectangles.
    if (!r.ok() || dataSize < 32 || count * 16 > r.remaining() || count * 16 > dataSize - 32 || count > MaxRecordPoints)
        return rects;
    rects.reserve(qsizetype(count));
    // Far past any picture a rectangle is as good as there, and stays clear of integer limits.
    for (qint64 i = 0; i < count; ++i) {
        const QRectF box = readBox(r).normalized();
        rects.append(QRectF(QPointF(clampCoordinate(box.left()), clampCoordinate(box.top())),
                            QPointF(clampCoordinate(box.right()), clampCoordinate(box.bottom()))));
    }
    return rects;
}

// A monochrome bitmap's header with a colour table of its own, black for the 0 bits and white
// for the 1 bits, whatever table (colours, palette indices or none) the record gives it:
// what its bits mean is the blit's or the brush's to say. Other headers stay as they are.
QByteArray monochromeHeader(QByteArrayView header)
{
    RecordReader r(header);
    const std::uint32_t size = r.u32();
    const bool core = size == 12;
    // The bit count lies at byte 10 of a core header and at byte 14 of the longer ones. Four bytes
    // of size are already read, hence 6 or 10 more to skip.
    r.skip(core ? 6 : 10);
    const int bitCount = r.u16();
    if (!r.ok() || bitCount != 1 || size > std::uint32_t(header.size()))
        return header.toByteArray();
    // Only the header proper is kept, so whatever table followed it is dropped before the new one
    // is appended. The length may change freely, as the pixel bits reach decodeBitmap as a
    // separate view.
    QByteArray copy = header.first(size).toByteArray();
    // The number of colours used is the four little-endian bytes at offset 32, which a header
    // shorter than 36 bytes does not have. Left at an old value, it could disagree with the two
    // entries appended below.
    if (!core && size >= 36)
        copy.replace(32, 4, QByteArray("\x02\0\0\0", 4)); // two colours used
    // Entries of a core header's table take three bytes each, those of the other headers four.
    copy.append(core ? QByteArray("\0\0\0\xFF\xFF\xFF", 6) : QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8));
    return copy;
}

std::optional<QTransform> readXform(RecordReader &r)
{
    // All six numbers are read before any is judged, so even a refused matrix leaves the reader
    // just past its 24 bytes, where ModifyWorldTransform finds its mode. A NaN or an infinity is
    // refused because it would spread to every coordinate mapped through the world transform.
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
    // Working on a copy leaves the caller's reader at the start of the comment's parameters.
    RecordReader r = params;
    // The comment's size counts the four signature bytes as well, so a size of 20 leaves at most
    // 16 bytes of records. A size larger than the record is cut to what the record holds.
    const qint64 size = r.u32();
    if (r.u32() != emfplus::CommentSignature || !r.ok() || size < 4)
        return {};
    const QByteArrayView records = r.bytes(std::min<qint64>(size - 4, r.remaining()));
    // A null view means "not an EMF+ comment" to play(), so an EMF+ comment without records has to
    // come back as an empty view that is not null.
    return records.isNull() ? QByteArrayView("", 0) : records;
}

// What a file holds besides its header: whether it has EMF+ records (empty when it has
// none) and whether we draw every kind it uses (embedded: whether it may draw metafiles
// inside itself), and whether it has plain records other than comments to fall back on.
struct Contents {
    std::optional<bool> plusPlayable;
    bool plainRecords = false;
};

Contents contentsOf(QByteArrayView data, qsizetype start, bool embedded)
{
    Contents contents;
    // This walk steps from record to record and stops on the same conditions as play(), so that
    // the choice of what to draw rests on the records that play() will meet.
    qsizetype pos = start;
    while (data.size() - pos >= 8) {
        RecordReader head(data.sliced(pos, 8));
        const std::uint32_t type = head.u32();
        const std::uint32_t size = head.u32();
        // A size below 8 would not even cover the record's own head, and a size of 0 would keep
        // the walk on the same record for good. The comparison is made in 64 bits, so no large
        // size can wrap.
        if (type == Eof || size < 8 || size > std::uint64_t(data.size() - pos))
            break;
        contents.plainRecords = contents.plainRecords || type != Comment;
        if (type == Comment) {
            // For a comment that is not EMF+ the view is null, the reader has nothing left and the
            // loop below does not run, which leaves plusPlayable as it was.
            RecordReader r(emfPlusRecords(RecordReader(data.sliced(pos + 8, qsizetype(size) - 8))));
            constexpr qint64 plusHead = emfplus::RecordHeaderSize;
            while (r.remaining() >= plusHead) {
                const qsizetype at = r.position();
                const std::uint16_t plusType = r.u16();
                const std::uint16_t flags = r.u16();
                const qint64 plusSize = r.u32();
                // Type, flags and size took 8 bytes, so skipping the size less 8 lands on the next
                // EMF+ record. The payload is looked at through a reader of its own, which cannot
                // disturb this position.
                if (plusSize < plusHead || !r.skip(plusSize - 8))
                    break;
                // Where the object comes in pieces its whole size stands before the version. The
                // image kind is the value after the version, and the chain of conditions below
                // reads it only once the record is known to be an image object.
                RecordReader object(r.at(at + plusHead, plusSize - plusHead));
                if (flags & emfplus::ObjectContinues)
                    object.u32(); // the whole size of an object in pieces
                object.u32();     // version
                // A picture drawn from another metafile inside, where this one may not draw such.
                const bool inside = plusType == std::uint16_t(emfplus::RecordType::Object)
                                    && emfplus::objectTypeOf(flags) == emfplus::Image
                                    && object.u32() == emfplus::MetafileImage;
                // The first EMF+ record gives the flag a value, and one record that cannot be
                // played turns it false for the rest of the walk.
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
    // With no usable device size the screen is taken to have 96 pixels an inch, about 3.78 a
    // millimetre.
    QSizeF perMillimetre(96 / 25.4, 96 / 25.4);
    if (devicePixels.x() > 0 && devicePixels.y() > 0 && deviceMillimetres.x() > 0 && deviceMillimetres.y() > 0)
        perMillimetre = QSizeF(devicePixels.x() / deviceMillimetres.x(), devicePixels.y() / deviceMillimetres.y());
    // The micrometres take bytes 100 to 107, so only a header of 108 bytes or more has them.
    if (headerSize >= 108) {
        RecordReader extension(data);
        extension.seek(100);
        const QPointF micrometres = readPoint(extension);
        const auto agrees = [](double micro, double milli) {
            // The two sizes agree when they differ by at most one millimetre, or when there are no
            // millimetres to compare with. 320400 micrometres agree with 320 mm, as 320.4 is 0.4
            // away; 6600000 do not, and the millimetres' result stands.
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
    RecordReader r(metafile);
    const std::uint32_t first = r.u32();
    if (first == PlaceableKey) {
        r.u16();
        // The box's sides may come in either order, so the size is taken from their absolute
        // differences. An empty box falls back on the size that was drawn.
        const double left = r.i16(), top = r.i16(), right = r.i16(), bottom = r.i16();
        if (r.ok() && right != left && bottom != top)
            return QSizeF(std::abs(right - left), std::abs(bottom - top));
        return QSizeF(drawn);
    }
    const std::uint32_t headerSize = r.u32();
    // These skips follow the same header layout as render() and bring the reader to the device
    // sizes at byte 72.
    r.skip(16);
    const QRectF frame = readBox(r);
    r.skip(4 + 12 + 2 + 14); // signature, version, size, records, handles, description, palette
    const QPointF devicePixels = readPoint(r);
    const QPointF deviceMillimetres = readPoint(r);
    if (first != Header || !r.ok() || frame.width() == 0 || frame.height() == 0)
        return QSizeF(drawn);
    const QSizeF perMillimetre = pixelsPerMillimetre(metafile, headerSize, devicePixels, deviceMillimetres);
    // The frame is in hundredths of a millimetre: 10000 of them are 100 mm, which at 4 pixels a
    // millimetre makes 400 units.
    return QSizeF(std::abs(frame.width()) / 100 * perMillimetre.width(),
                  std::abs(frame.height()) / 100 * perMillimetre.height());
}

double millimetresPerUnit(int metricMode)
{
    // The entries follow the mapping modes from MM_LOMETRIC to MM_TWIPS: tenths and hundredths of
    // a millimetre, hundredths and thousandths of an inch, and 1/1440 inch. The mode is not
    // checked here; transform() calls this only for modes in that range.
    static const double units[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    return units[metricMode - gdi::MM_LOMETRIC];
}

} // namespace

Picture EmfPlayer::render(QByteArrayView data, QSize visible, const PlayLimits &given, PlayLimits *left)
{
    // This working copy loses budget from one try to the next. The caller's copy is filled in at
    // once, so that a return before any try reports the limits as they were given.
    PlayLimits limits = given;
    if (left)
        *left = given;
    RecordReader r(data);
    const std::uint32_t type = r.u32();
    const std::uint32_t headerSize = r.u32();
    r.skip(16); // bounds in device pixels
    const QRectF frameBox = readBox(r);
    // Doubles hold 32-bit integers exactly, so nothing is lost here, and the differences are taken
    // in 64 bits because a frame from far negative to far positive would not fit in 32.
    const qint64 frameLeft = qint64(frameBox.left()), frameTop = qint64(frameBox.top());
    const qint64 frameWidth = qint64(frameBox.right()) - frameLeft;
    const qint64 frameHeight = qint64(frameBox.bottom()) - frameTop;
    const std::uint32_t signature = r.u32();
    r.skip(12); // version, size, record count
    const int handles = r.u16();
    r.skip(14); // reserved, description, palette
    const QPointF devicePixels = readPoint(r);
    const QPointF deviceMillimetres = readPoint(r);
    // The fields read so far end at byte 88, the shortest header accepted. The records start right
    // after the header, wherever its declared size ends, so that size must lie within the data.
    if (!r.ok() || type != Header || signature != EmfSignature || headerSize < 88 || headerSize > data.size())
        return {{}, messages::badHeader()};

    // An inch is 2540 hundredths of a millimetre and 96 pixels: a frame 21000 wide gives 793.7,
    // rounded to 794. A frame 13 wide gives 0.49, rounds to 0 and is refused as having no size.
    // Past that check the frame's sides are known to be positive, so the divisions by them below
    // are sound.
    const qint64 width = std::llround(double(frameWidth) * 96 / 2540);
    const qint64 height = std::llround(double(frameHeight) * 96 / 2540);
    if (width <= 0 || height <= 0)
        return {{}, messages::noSize()};
    // The pixel limit applies to the canvas, not to the whole picture. The mapping below is built
    // from the full width and height, so a smaller canvas does not change the scale.
    const QSize canvas = canvasSize(width, height, visible);
    if (canvas.isEmpty() || qint64(canvas.width()) * canvas.height() > limits.maxPixels)
        return {{}, messages::tooLarge()};

    const QSizeF perMillimetre = pixelsPerMillimetre(data, headerSize, devicePixels, deviceMillimetres);
    // Device pixels to hundredths of a millimetre, then the frame onto the picture.
    const double sx = 100 / perMillimetre.width() * double(width) / double(frameWidth);
    // At 4 pixels a millimetre a device pixel is 25 hundredths of a millimetre. With a frame of
    // 2540 drawn 96 pixels wide it becomes 25 * 96 / 2540, about 0.94 picture pixels.
    const double sy = 100 / perMillimetre.height() * double(height) / double(frameHeight);
    // The offsets bring the frame's top left corner to the origin: with that same frame and a left
    // of 254, everything moves 9.6 pixels to the left.
    const QTransform deviceToPicture(sx, 0, 0, sy, -double(frameLeft) * width / double(frameWidth),
                                     -double(frameTop) * height / double(frameHeight));

    // The EMF+ part is the picture where there is one and we draw all of it. A file whose
    // EMF+ part uses a record we do not draw, or an image we cannot decode, is drawn from
    // its plain records, and from the EMF+ part only when those draw nothing.
    // Each try paints a picture of its own, so none is made that cannot draw anything new.
    const Contents contents = contentsOf(data, qsizetype(headerSize), limits.embedded);
    const std::optional<bool> plusPlayable = contents.plusPlayable;
    // With no plain records to fall back on, the EMF+ part gets the one try, even when some of its
    // records cannot be played.
    const QList<Plus> order = !plusPlayable            ? QList<Plus>{Plus::Ignore}
                              : !contents.plainRecords ? QList<Plus>{Plus::Draw}
                              : *plusPlayable          ? QList<Plus>{Plus::Draw, Plus::Ignore}
                                                       : QList<Plus>{Plus::Ignore, Plus::Draw};
    Picture partial;
    std::optional<QString> firstRefusal;
    QImage picture;
    for (const Plus plus : order) {
        // The canvas is moved into the player, which leaves this image null. It is filled again
        // only when a try drew nothing, so a try that follows a kept partial picture gets a fresh
        // canvas.
        if (picture.isNull())
            picture = QImage(canvas, QImage::Format_ARGB32_Premultiplied);
        EmfPlayer player(std::move(picture), deviceToPicture, perMillimetre, plus, limits);
        if (!player.isValid())
            return {{}, messages::noMemory()};
        // The table gets the header's number of handles before any record plays, since the create
        // records store their objects by index.
        player.gdiState().resizeObjectTable(handles);
        const bool whole = player.play(data, qsizetype(headerSize));
        // A second try has what work and time the first left.
        limits.budget = player.workLeft();
        limits.deadline = player.deadline();
        if (left)
            *left = limits;
        if (!player.hasDrawn()) {
            // A try that ran out of work or time says why, rather than an earlier one
            // that found nothing to draw.
            if (!firstRefusal || player.isExhausted())
                firstRefusal = player.refusal(whole);
            picture = player.finish(); // its memory serves the next try, cleared
            continue;
        }
        const QString notice = player.cutShort(whole);
        // The plain records' drawing is final, and so is an EMF+ drawing with nothing left out. An
        // incomplete EMF+ picture is set aside while the plain records have their try; if those
        // draw, theirs is returned instead, and if they were tried already or draw nothing, the
        // partial one is.
        if (plus == Plus::Ignore || !player.m_plus.isIncomplete())
            return {player.finish(), {}, notice};
        partial = {player.finish(), {}, notice};
    }
    if (!partial.image.isNull())
        return partial;
    return {{}, firstRefusal.value_or(messages::nothingDrawn())};
}

EmfPlayer::EmfPlayer(QImage canvas, const QTransform &deviceToPicture, QSizeF pixelsPerMillimetre, Plus plus,
                     const PlayLimits &limits)
    : Playback(std::move(canvas), limits.budget, limits.deadline, limits.safetyNetMilliseconds)
    , m_deviceToPicture(deviceToPicture)
    , m_pixelsPerMillimetre(pixelsPerMillimetre)
    , m_plusMode(plus)
    , m_limits(limits)
{}

PlusImage EmfPlayer::plusEmbeddedPicture(QByteArrayView metafile)
{
    // Embedding must be allowed before anything is charged. The flat EmbeddedBudget is paid before
    // the inner metafile runs, so a file that repeats a small embedded picture many times still
    // uses up its work.
    if (!m_limits.embedded || !spend(EmbeddedBudget))
        return {};
    Picture inner;
    // The inner player gets limits of its own but the outer deadline, so nesting does not buy more
    // time. Data of neither format leaves the picture null, and an empty result is returned.
    switch (detect(metafile)) {
    case Format::Emf: inner = render(metafile, QSize(), PlayLimits::inside(deadline())); break;
    case Format::Wmf: inner = WmfPlayer::render(metafile, QSize(), PlayLimits::inside(deadline())); break;
    case Format::None: break;
    }
    const QImage &drawn = inner.image;
    // Its picture is kept in the object table like a bitmap, and paid for like one.
    if (drawn.isNull() || !spend(DecodeWork * double(drawn.width()) * drawn.height()))
        return {};
    // Only the first notice is kept; cutShort() passes it on when this player has none of its own.
    if (m_embeddedNotice.isEmpty())
        m_embeddedNotice = inner.notice;
    return {drawn, sourceUnits(metafile, drawn.size())};
}

QString EmfPlayer::cutShort(bool reachedEnd) const
{
    const QString own = notice(reachedEnd);
    return own.isEmpty() ? m_embeddedNotice : own;
}

QTransform EmfPlayer::transform() const
{
    // A logical point goes through the world transform, then the page mapping of windows and
    // viewports, then deviceToPicture. QTransform applies the left factor of a product first, so
    // the order of the factors at the end matters.
    const DeviceContext &state = dc();
    double sx = 1, sy = 1;
    if (state.mapMode >= gdi::MM_LOMETRIC && state.mapMode <= gdi::MM_TWIPS) {
        // In these modes a unit has a fixed physical size and the extents play no part. The y axis
        // points up, hence the minus: in MM_LOMETRIC at 4 pixels a millimetre a unit is 0.4
        // pixels, and y = 100 lands at -40.
        const double mm = millimetresPerUnit(state.mapMode);
        sx = mm * m_pixelsPerMillimetre.width();
        sy = -mm * m_pixelsPerMillimetre.height();
    } else if (state.mapMode == gdi::MM_ISOTROPIC || state.mapMode == gdi::MM_ANISOTROPIC) {
        // An extent of 0 counts as 1, so that the division below stays defined.
        const double wx = state.windowExt.x() != 0 ? state.windowExt.x() : 1;
        const double wy = state.windowExt.y() != 0 ? state.windowExt.y() : 1;
        sx = state.viewportExt.x() / wx;
        sy = state.viewportExt.y() / wy;
        if (state.mapMode == gdi::MM_ISOTROPIC) {
            // Both axes take the smaller of the two scales, each keeping its own sign: a window of
            // 100 by 100 on a viewport of 200 by -300 gives 2 and -3, which become 2 and -2.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    // The window's origin lands on the viewport's. With a scale of 2, a window origin of 10 and a
    // viewport origin of 5 the offset is 5 - 20 = -15, and x = 10 maps to 5. In MM_TEXT the scales
    // stay 1 but the origins still count.
    const QTransform page(sx, 0, 0, sy, state.viewportOrg.x() - state.windowOrg.x() * sx,
                          state.viewportOrg.y() - state.windowOrg.y() * sy);
    return state.world * page * m_deviceToPicture;
}

bool EmfPlayer::play(QByteArrayView data, qsizetype start)
{
    // The result says whether the end was reached: true at an Eof record, and true also when work
    // or time ran out, which isExhausted() reports by itself. Data that stops or breaks off
    // without an Eof gives false, from which cutShort() makes its notice.
    qsizetype pos = start;
    while (data.size() - pos >= 8 && !isExhausted()) {
        RecordReader head(data.sliced(pos, 8));
        const std::uint32_t type = head.u32();
        const std::uint32_t size = head.u32();
        // Eof is tested before the size, so an end record with a wrong size still counts as the
        // end.
        if (type == Eof)
            return true;
        if (size < 8 || size > std::uint64_t(data.size() - pos))
            return false;
        // Offsets stored in records count from the record's first byte, its 8-byte head included,
        // so handlers look them up in this reader. The fields themselves are read in order from
        // params, which starts after the head.
        const RecordReader record(data.sliced(pos, qsizetype(size)));
        RecordReader params(data.sliced(pos + 8, qsizetype(size) - 8));
        if (type == Comment) {
            if (m_plusMode == Plus::Draw) {
                if (const QByteArrayView records = emfPlusRecords(params); !records.isNull())
                    m_plus.play(records);
            }
        } else if (m_plusMode == Plus::Ignore || !m_plus.started() || m_plus.plainRecordsWanted()) {
            // When plain records are ignored-for-EMF+ (Plus::Draw), they still play until m_plus
            // has started, and after that only while it asks for them. With Plus::Ignore they all
            // come here.
            playRecord(type, params, record);
        }
        pos += qsizetype(size);
    }
    return isExhausted();
}

void EmfPlayer::playRecord(std::uint32_t type, RecordReader &r, const RecordReader &record)
{
    // Each handler returns true for a type of its own, even if the record was cut short and
    // changed nothing, and the chain stops there. The handlers share one reader, so one that
    // returns false must not have read from it. A type that none of them knows is passed over.
    playState(type, r) || playClip(type, r) || playObject(type, r, record) || playShape(type, r) || playPath(type, r)
        || playText(type, r, record) || playBitmap(type, r, record);
}

bool EmfPlayer::playState(std::uint32_t type, RecordReader &r)
{
    // Values are read first and stored only if the reader is still ok, so a record that ends early
    // leaves the state as it was instead of setting it to a half-read value.
    DeviceContext &state = dc();
    // clang-format off
    switch (type) {
    case SaveDc: gdiState().save(); break;
    case RestoreDc: { const int relative = r.i32(); if (r.ok()) gdiState().restore(relative); break; }
    case SetBkColor: { const QColor c = readColour(r); if (r.ok()) state.backColour = c; break; }
    case SetTextColor: { const QColor c = readColour(r); if (r.ok()) state.textColour = c; break; }
    case SetBkMode: { const auto mode = r.u32(); if (r.ok()) state.opaqueBackground = mode == gdi::OPAQUE; break; }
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
        const double xNum = r.i32(), xDenom = r.i32(), yNum = r.i32(), yDenom = r.i32();
        if (!r.ok() || xDenom == 0 || yDenom == 0)
            break;
        QPointF &ext = type == ScaleWindowExtEx ? state.windowExt : state.viewportExt;
        // The products are taken in doubles, before the division, so fractions survive: an extent
        // of 300 scaled by 2 over 3 is 200, and scaled back by 3 over 2 it is 300 again.
        ext = QPointF(ext.x() * xNum / xDenom, ext.y() * yNum / yDenom);
        break;
    }
    case SetWorldTransform: {
        if (const auto xform = readXform(r))
            state.world = *xform;
        break;
    }
    case ModifyWorldTransform: {
        // The mode stands after the matrix and is read even when the matrix was refused. A mode of
        // 1, which ignores the matrix, therefore also does nothing when its numbers are not
        // finite.
        const auto xform = readXform(r);
        const auto mode = r.u32();
        if (!xform || !r.ok())
            break;
        switch (mode) {
        case 1: state.world = QTransform(); break;
        // Mode 2 puts the new matrix before the world transform, mode 3 after it. With a world
        // that moves by 10 and a matrix that doubles, x = 1 goes to 12 in mode 2 and to 22 in mode
        // 3.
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
        // The range is checked before the cast, because ClipMode is given the record's number as
        // it is.
        if (r.ok() && mode >= gdi::RGN_AND && mode <= gdi::RGN_COPY)
            selectClipPath(ClipMode(mode));
        break;
    }
    case ExtSelectClipRgn: {
        const qint64 dataSize = r.u32();
        const auto mode = r.u32();
        if (!r.ok() || mode < gdi::RGN_AND || mode > gdi::RGN_COPY)
            break;
        // Without region data only RGN_COPY means something, namely no clip at all; the other
        // modes have nothing to combine with and leave the clip alone.
        if (dataSize == 0) {
            if (mode == gdi::RGN_COPY)
                resetClip();
            break;
        }
        // The region's rectangles are in device pixels, past every logical mapping.
        r.skip(8);
        const qint64 count = r.u32();
        r.skip(20);
        if (!r.ok() || count * 16 > r.remaining())
            break;
        QList<QRect> rects;
        for (qint64 i = 0; i < count; ++i) {
            const QRectF box = readBox(r);
            // Cutting the mapped box to the canvas drops what cannot show and keeps the
            // coordinates small enough for the integer rectangles that follow.
            const QRectF mapped = m_deviceToPicture.mapRect(box) & QRectF(QPointF(0, 0), QSizeF(size()));
            // Boxes grow outwards to whole pixels: one from 10.2 to 20.7 covers 10 to 21. When
            // none is left, the empty region is still combined below, since a region that covers
            // nothing differs from having no region.
            if (!mapped.isEmpty())
                rects.append(mapped.toAlignedRect());
        }
        QRegion region;
        region.setRects(rects.constData(), int(rects.size()));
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
        // The pen's width is stored as a point, of which only x counts; y is read to reach the
        // colour.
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
        // A pen whose brush is null paints nothing, whatever its style says.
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
        // The offsets count from the start of the record, so header and bits are fetched through
        // record, not r. The brush is stored whatever decodeBitmap returned, so the index refers
        // to this record's object and not to an earlier one.
        const qint64 offHeader = r.u32(), header = r.u32(), offBits = r.u32(), bits = r.u32();
        if (!r.ok())
            break;
        Brush brush;
        brush.style = Brush::Pattern;
        brush.colour = Qt::black;
        if (type == CreateMonoBrush) {
            // Its bits are drawn in the text and background colours, not in any table's.
            brush.style = Brush::Monochrome;
            brush.pattern = decodeBitmap(monochromeHeader(record.at(offHeader, header)), record.at(offBits, bits));
        } else {
            brush.pattern = decodeBitmap(record.at(offHeader, header), record.at(offBits, bits), usage == gdi::DIB_PAL_COLORS);
        }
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
        // The face name takes up to 32 UTF-16 units, 64 bytes. A shorter record gives what it has,
        // rounded down to whole units: 13 bytes left make 12, six units.
        const QByteArrayView face = r.bytes(std::min<qsizetype>(64, r.remaining() & ~qsizetype(1)));
        QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(face.data()), face.size() / 2);
        // The name ends at its first null; the rest of the fixed field may hold anything.
        if (const qsizetype end = name.indexOf(QChar(0)); end >= 0)
            name.truncate(end);
        font.face = name;
        gdiState().putObject(index, font);
        break;
    }
    // Palettes are not used for drawing, but their index is filled so that later records selecting
    // or deleting it find an object there.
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
        // This comparison holds only among the types listed in this case. For Polyline16 the next
        // line gives 87 - 85 + 2 = 4, Polyline, so that one switch serves both point sizes.
        const bool small = type >= PolyBezier16;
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
    case PolyDraw: case PolyDraw16: {
        const bool small = type == PolyDraw16;
        r.skip(16);
        const qint64 count = r.u32();
        const QPolygonF points = readPoints(r, count, small);
        const QByteArrayView kinds = r.bytes(count);
        // readPoints gives no points for a count it refuses, and the kinds would then be read from
        // the wrong place. The equal sizes also let polyDraw index both lists with one counter.
        if (r.ok() && points.size() == count)
            polyDraw(points, kinds);
        break;
    }
    case FillRgn: case FrameRgn: case PaintRgn: playRegion(type, r); break;
    case GradientFill: playGradient(r); break;
    default: return false;
    }
    // clang-format on
    return true;
}

void EmfPlayer::polyDraw(const QPolygonF &points, QByteArrayView kinds)
{
    // A figure may begin without a move, in which case it starts, and closes, at the current
    // point.
    QPointF figureStart = dc().current;
    for (qsizetype i = 0; i < points.size();) {
        const int kind = std::uint8_t(kinds[i]);
        switch (kind & ~gdi::PT_CLOSEFIGURE) {
        case gdi::PT_MOVETO:
            moveTo(points[i]);
            figureStart = points[i];
            ++i;
            break;
        case gdi::PT_BEZIERTO:
            // A curve takes three points; a curve cut short ends the drawing, as GDI refuses it.
            if (i + 2 >= points.size())
                return;
            // The curve starts at the current point. Only the first of the three kinds is examined
            // here; the last one's close flag is seen by the check after the switch.
            polyBezier(points.mid(i, 3), true);
            i += 3;
            break;
        case gdi::PT_LINETO: {
            // Lines in a row are one stroke, so that their joins are drawn as joins.
            qsizetype end = i + 1;
            // The run stops after a point that carries the close flag, so that the figure is
            // closed before the next line begins.
            while (end < points.size() && !(std::uint8_t(kinds[end - 1]) & gdi::PT_CLOSEFIGURE)
                   && (std::uint8_t(kinds[end]) & ~gdi::PT_CLOSEFIGURE) == gdi::PT_LINETO)
                ++end;
            polylineTo(points.mid(i, end - i));
            i = end;
            break;
        }
        default: return; // no such point: GDI draws nothing from here on
        }
        // Each branch has moved i past what it used, so i - 1 is the last point drawn, the one
        // whose flag says whether to close.
        if (std::uint8_t(kinds[i - 1]) & gdi::PT_CLOSEFIGURE) {
            if (pathOpen())
                closeFigure();
            else
                lineTo(figureStart);
            // After closing, the current point is back at the figure's start, for a following line
            // or curve to continue from there.
            dc().current = figureStart;
        }
    }
}

void EmfPlayer::playRegion(std::uint32_t type, RecordReader &r)
{
    r.skip(16);
    const qint64 dataSize = r.u32();
    // PaintRgn has no brush field, so reading one would shift everything after it; its 0 is never
    // looked up.
    const std::uint32_t brushIndex = type == PaintRgn ? 0 : r.u32();
    QSizeF frame;
    if (type == FrameRgn) {
        const double w = r.i32();
        frame = QSizeF(w, double(r.i32()));
    }
    const QList<QRectF> rects = readRegion(r, dataSize);
    if (!r.ok() || rects.isEmpty())
        return;
    QList<QPolygonF> shapes;
    if (type == FrameRgn) {
        // The rectangles of region data are banded and apart, as a region's own are.
        QList<QRect> aligned;
        for (const QRectF &box : rects)
            aligned.append(box.toAlignedRect());
        QRegion region;
        region.setRects(aligned.constData(), int(aligned.size()));
        // The frame is what of the region lies within the given width and height of its
        // edge: the region less the region shrunk by them.
        const int w = int(std::clamp(std::abs(frame.width()), 1.0, MaxCoordinate));
        const int h = int(std::clamp(std::abs(frame.height()), 1.0, MaxCoordinate));
        // A point is inside when its neighbours at the given distances left, right, above and
        // below are all in the region. For a rectangle from 0 to 100 and a width of 5 the shifted
        // copies share 5 to 95, which leaves 0 to 5 and 95 to 100 as the frame's sides.
        const QRegion inner = region & region.translated(w, 0) & region.translated(-w, 0) & region.translated(0, h)
                              & region.translated(0, -h);
        for (const QRect &box : region - inner)
            shapes.append(QPolygonF(QRectF(box)));
    } else {
        for (const QRectF &box : rects)
            shapes.append(QPolygonF(box));
    }
    // The region is filled with the record's brush (PaintRgn: the one selected), with no
    // outline; what was selected is selected again afterwards.
    const DeviceContext kept = dc();
    // The index may name a pen or a font as well as a brush, and selecting it would change that
    // part of the state. So the brush is copied out, the whole state is put back, and only then is
    // the brush set.
    if (type != PaintRgn)
        gdiState().selectObject(brushIndex);
    const Brush brush = dc().brush;
    dc() = kept;
    dc().brush = brush;
    dc().pen.style = Pen::Null;
    polygons(shapes);
    dc().brush = kept.brush;
    dc().pen = kept.pen;
}

void EmfPlayer::playGradient(RecordReader &r)
{
    struct Vertex {
        QPointF at;
        QColor colour;
    };
    r.skip(16);
    const qint64 vertexCount = r.u32();
    const qint64 shapeCount = r.u32();
    const auto mode = r.u32();
    const qint64 shapeSize = mode == gdi::GRADIENT_FILL_TRIANGLE ? 12 : 8;
    // Both counts are bounded before they are multiplied. A vertex takes 16 bytes, two 32-bit
    // coordinates and four 16-bit channels, and a shape takes one 32-bit index for each corner.
    if (!r.ok() || mode > gdi::GRADIENT_FILL_TRIANGLE || vertexCount > MaxRecordPoints || shapeCount > MaxRecordPoints
        || vertexCount * 16 + shapeCount * shapeSize > r.remaining())
        return;
    QList<Vertex> vertices;
    for (qint64 i = 0; i < vertexCount; ++i) {
        const QPointF at = readPoint(r);
        // Channels are 16 bits wide and their high byte is kept: 0xFF00 becomes 255.
        const int red = r.u16() >> 8, green = r.u16() >> 8, blue = r.u16() >> 8;
        r.u16(); // alpha, which GDI's gradients leave out
        vertices.append({at, QColor(red, green, blue)});
    }
    const auto mix = [](const QColor &a, const QColor &b, double t) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t));
    };
    const QTransform toPixels = transform();
    // The square root of the determinant is one scale for both directions: 2 across and 8 down
    // count as 4. It only decides how finely shapes are divided, not where they land.
    const double pixelScale = std::sqrt(std::abs(toPixels.determinant()));
    const DeviceContext kept = dc();
    // With a null pen the bands get no outlines, and with R2_COPYPEN they replace what lies
    // beneath instead of being combined with it by the file's raster mode. Pen, brush and mode are
    // put back at the end.
    dc().pen.style = Pen::Null;
    dc().rop2 = gdi::R2_COPYPEN;
    auto fill = [&](const QPolygonF &shape, const QColor &colour) {
        dc().brush = Brush{Brush::Solid, colour, 0, {}};
        polygons({shape});
    };
    // Each shape is painted in bands of one colour, about a pixel wide and at most 256 of
    // them, each through the ordinary fill and its cost.
    for (qint64 i = 0; i < shapeCount && !isExhausted(); ++i) {
        // All the shape's indices are read before any is checked, so a shape with a bad index is
        // skipped alone and the reader stands at the next one.
        QList<qint64> corners;
        for (qint64 k = 0; k < shapeSize / 4; ++k)
            corners.append(r.u32());
        if (std::any_of(corners.begin(), corners.end(), [&](qint64 c) { return c >= vertices.size(); }))
            continue;
        if (mode != gdi::GRADIENT_FILL_TRIANGLE) {
            const Vertex &a = vertices[corners[0]], &b = vertices[corners[1]];
            // The box is deliberately not normalized: where b lies left of or above a, its width
            // or height is negative, and t still runs from a's colour to b's. Each band is
            // normalized only as it is filled.
            const QRectF box = QRectF(a.at, b.at);
            const bool across = mode == gdi::GRADIENT_FILL_RECT_H;
            const double span = std::abs(across ? box.width() : box.height()) * pixelScale;
            // A span of 40.2 pixels gives 41 bands, one of 1000 gives 256, and an empty one still
            // gives 1.
            const int bands = int(std::clamp(std::ceil(span), 1.0, 256.0));
            for (int k = 0; k < bands; ++k) {
                const double t0 = double(k) / bands, t1 = double(k + 1) / bands;
                const QRectF band = across ? QRectF(QPointF(box.left() + box.width() * t0, box.top()),
                                                    QPointF(box.left() + box.width() * t1, box.bottom()))
                                           : QRectF(QPointF(box.left(), box.top() + box.height() * t0),
                                                    QPointF(box.right(), box.top() + box.height() * t1));
                // A band has the colour at its middle: the first of four bands is mixed at 0.125.
                fill(QPolygonF(band.normalized()), mix(a.colour, b.colour, (t0 + t1) / 2));
            }
            continue;
        }
        // A triangle is cut into smaller ones, each in the colour at its centre.
        const Vertex &a = vertices[corners[0]], &b = vertices[corners[1]], &c = vertices[corners[2]];
        const double longest =
            std::max({QLineF(a.at, b.at).length(), QLineF(b.at, c.at).length(), QLineF(c.at, a.at).length()})
            * pixelScale;
        // One step for each 4 pixels of the longest side, at most 16: 30 pixels give 8 steps. The
        // number of small triangles is the square of the steps, so there are at most 256.
        const int steps = int(std::clamp(std::ceil(longest / 4), 1.0, 16.0));
        // Here u counts steps from a towards b and v steps from a towards c; the points with u + v
        // up to steps cover the triangle.
        const auto point = [&](double u, double v) {
            return a.at + (b.at - a.at) * (u / steps) + (c.at - a.at) * (v / steps);
        };
        const auto colourAt = [&](double u, double v) {
            // The three weights add up to 1. With a single step and u = v = 1/3, each corner
            // contributes a third.
            const double wb = u / steps, wc = v / steps, wa = 1 - wb - wc;
            const auto channel = [&](auto part) {
                return float(wa * part(a.colour) + wb * part(b.colour) + wc * part(c.colour));
            };
            return QColor::fromRgbF(channel([](const QColor &q) { return q.redF(); }),
                                    channel([](const QColor &q) { return q.greenF(); }),
                                    channel([](const QColor &q) { return q.blueF(); }));
        };
        for (int u = 0; u < steps; ++u) {
            for (int v = 0; u + v < steps; ++v) {
                fill(QPolygonF{point(u, v), point(u + 1, v), point(u, v + 1)}, colourAt(u + 1.0 / 3, v + 1.0 / 3));
                // Every cell has a triangle next to a, but the cells along the side from b to c
                // have no second half, which would lie outside. Two steps give three of the first
                // kind and one of the second, four in all.
                if (u + v + 1 < steps)
                    fill(QPolygonF{point(u + 1, v), point(u + 1, v + 1), point(u, v + 1)},
                         colourAt(u + 2.0 / 3, v + 2.0 / 3));
            }
        }
    }
    dc().pen = kept.pen;
    dc().brush = kept.brush;
    dc().rop2 = kept.rop2;
}

bool EmfPlayer::playPath(std::uint32_t type, RecordReader &)
{
    switch (type) {
    case BeginPath: beginPath(); break;
    case FlattenPath: flattenPath(); break;
    case WidenPath: widenPath(); break;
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
    switch (type) {
    case ExtTextOutW:
    case ExtTextOutA:
        r.skip(16 + 12); // bounds, graphics mode and scales
        // The text's fixed part begins at byte 36 of the record: the 8-byte head, 16 of bounds and
        // 12 of mode and scales. Nothing else fixed follows it, hence the 0.
        playEmrText(r, record, type == ExtTextOutW, 8 + 16 + 12, 0);
        break;
    case PolyTextOutW:
    case PolyTextOutA: {
        r.skip(16 + 12);
        const qint64 count = r.u32();
        // Each EmrText is 40 bytes, or 24 where ETO_NO_RECT leaves its rectangle out; the
        // strings lie after all of them.
        constexpr qint64 shortestEmrText = 24;
        if (!r.ok() || count * shortestEmrText > r.remaining())
            break;
        // The reader starts after the record's head, so 8 is added to its position to count from
        // the record's start. What follows is reckoned at the shortest length: with three texts,
        // 48 bytes stand after the first. A text that is not drawn has still had its fields read,
        // so the next one is found.
        for (qint64 i = 0; i < count && r.ok(); ++i)
            playEmrText(r, record, type == PolyTextOutW, r.position() + 8, (count - 1 - i) * shortestEmrText);
        break;
    }
    case SmallTextOut: {
        const QPointF reference = readPoint(r);
        const qint64 count = r.u32();
        const unsigned options = r.u32();
        r.skip(12); // graphics mode and scales
        QRectF box;
        if (!(options & gdi::ETO_NO_RECT))
            box = readBox(r);
        const bool small = options & gdi::ETO_SMALL_CHARS;
        const QByteArrayView bytes = r.bytes(count * (small ? 1 : 2));
        if (!r.ok())
            break;
        // This record has no advances, so an empty list is handed on and the font's own spacing is
        // left to fontText.
        const QString string = small ? decodeFontText(bytes, dc()) : wideText(bytes);
        fontText(reference, string, {}, options, box);
        break;
    }
    default: return false;
    }
    return true;
}

QString EmfPlayer::wideText(QByteArrayView bytes) const
{
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.data()), bytes.size() / 2);
    // Symbol fonts use character codes of their own, which are turned into Unicode before drawing.
    return usesSymbolEncoding(dc()) ? symbolTextAsUnicode(text) : text;
}

void EmfPlayer::playEmrText(RecordReader &r, const RecordReader &record, bool wide, qint64 before, qint64 after)
{
    const QPointF reference = readPoint(r);
    const qint64 count = r.u32();
    const qint64 offString = r.u32();
    const unsigned options = r.u32();
    QRectF box;
    if (!(options & gdi::ETO_NO_RECT)) // a rectangle, unless the writer said there is none
        box = readBox(r);
    const qint64 offDx = r.u32();
    if (!r.ok())
        return;
    // The string and the advances lie after the fixed part of the record; an offset into
    // that part (0 says there are no advances) points at no text.
    const qint64 fixedPart = before + ((options & gdi::ETO_NO_RECT) ? 24 : 40) + after;
    const QByteArrayView bytes =
        offString >= fixedPart ? record.at(offString, count * (wide ? 2 : 1)) : QByteArrayView();
    // Characters that were promised but cannot be reached mean that nothing is drawn. A count of 0
    // goes on, so that fontText still receives the options and the rectangle.
    if (bytes.isEmpty() && count > 0)
        return;
    const QString string = wide ? wideText(bytes) : decodeFontText(bytes, dc());
    // Advances per character, or per character and line when ETO_PDY doubles them.
    const int stride = (options & gdi::ETO_PDY) ? 2 : 1;
    QList<double> advances;
    RecordReader dx(offDx >= fixedPart ? record.at(offDx, count * 4 * stride) : QByteArrayView());
    // There is one advance for each stored character, and decoding bytes can give fewer characters
    // than bytes, as in double-byte character sets. The advances are then left out rather than
    // given to the wrong characters.
    if (dx.data().size() > 0 && string.size() == count) {
        for (qint64 i = 0; i < count; ++i) {
            advances.append(dx.i32());
            // The vertical advance is read only to reach the next horizontal one.
            if (stride == 2)
                dx.i32();
        }
    }
    fontText(reference, string, advances, options, box);
}

bool EmfPlayer::playBitmap(std::uint32_t type, RecordReader &r, const RecordReader &record)
{
    switch (type) {
    case BitBlt:
    case StretchBlt:
    case AlphaBlend:
    case TransparentBlt: {
        r.skip(16);
        const QPointF dest = readPoint(r);
        const QPointF destSize = readPoint(r);
        // The raster operation; AlphaBlend's blend function, TransparentBlt's colour.
        const auto operation = r.u32();
        const QPointF src = readPoint(r);
        r.skip(24 + 4); // the source's transform and background
        const auto usage = r.u32();
        const qint64 offHeader = r.u32(), header = r.u32(), offBits = r.u32(), bits = r.u32();
        // BitBlt stores no source size because it does not scale; the other three have one as
        // their last fields.
        QPointF srcSize = destSize;
        if (type != BitBlt)
            srcSize = readPoint(r);
        if (!r.ok())
            break;
        const QRectF target(dest, QSizeF(destSize.x(), destSize.y()));
        const QRectF source(src, QSizeF(srcSize.x(), srcSize.y()));
        // Without a bitmap the two plain blits can still paint with the brush or a fixed colour,
        // as their raster operation says. The other two have nothing to draw.
        if (header == 0) {
            if (type == BitBlt || type == StretchBlt)
                patternBlit(target, operation);
            break;
        }
        // In AlphaBlend's value the top byte tells whether pixels carry alpha and the byte below
        // is the alpha for the whole picture: 0x01800000 means alpha per pixel and 128 of 255
        // overall.
        const bool perPixelAlpha = type == AlphaBlend && (operation >> 24) & gdi::AC_SRC_ALPHA;
        const QImage decoded = decodeBitmap(record.at(offHeader, header), record.at(offBits, bits),
                                            usage == gdi::DIB_PAL_COLORS, perPixelAlpha);
        if (decoded.isNull())
            break;
        switch (type) {
        case AlphaBlend:
            // The blending is worked into the source image first, so an ordinary SRCCOPY draws it.
            // The record's own value is not a raster operation here and must not be passed on as
            // one.
            bitmap(target, alphaBlendSource(decoded, int((operation >> 16) & 0xFF), perPixelAlpha), source,
                   gdi::SRCCOPY, SourceRows::FromTop);
            break;
        case TransparentBlt:
            // The colour is stored with red in the lowest byte, the reverse of what qRgb packs, so
            // it is taken apart byte by byte.
            bitmap(target,
                   withoutTransparentColour(decoded, qRgb(int(operation & 0xFF), int((operation >> 8) & 0xFF),
                                                          int((operation >> 16) & 0xFF))),
                   source, gdi::SRCCOPY, SourceRows::FromTop);
            break;
        default: bitmap(target, decoded, source, operation, SourceRows::FromTop); break;
        }
        break;
    }
    case MaskBlt:
    case PlgBlt: {
        r.skip(16);
        QRectF target;
        QPolygonF corners; // PlgBlt: where the source's top left, top right and bottom left land
        std::uint32_t rop4 = 0;
        QPointF src, srcSize;
        // The two records differ only in these fields: MaskBlt has a rectangle and a raster
        // operation and takes its source size from the destination, while PlgBlt has three points
        // and a source size. From the source's transform on they are read alike.
        if (type == MaskBlt) {
            const QPointF dest = readPoint(r);
            const QPointF destSize = readPoint(r);
            target = QRectF(dest, QSizeF(destSize.x(), destSize.y()));
            rop4 = r.u32();
            src = readPoint(r);
            srcSize = destSize;
        } else {
            corners = readPoints(r, 3, false);
            src = readPoint(r);
            srcSize = readPoint(r);
        }
        r.skip(24 + 4); // the source's transform and background
        const auto usage = r.u32();
        const qint64 offHeader = r.u32(), header = r.u32(), offBits = r.u32(), bits = r.u32();
        const QPointF maskAt = readPoint(r);
        r.u32(); // how the mask's colour table is given, which monochromeHeader replaces
        const qint64 offMaskHeader = r.u32(), maskHeader = r.u32(), offMaskBits = r.u32(), maskBits = r.u32();
        // A source without width or height is refused because PlgBlt divides by both below.
        if (!r.ok() || header == 0 || srcSize.x() == 0 || srcSize.y() == 0)
            break;
        const QImage decoded =
            decodeBitmap(record.at(offHeader, header), record.at(offBits, bits), usage == gdi::DIB_PAL_COLORS);
        const QImage mask = maskHeader == 0 ? QImage()
                                            : decodeBitmap(monochromeHeader(record.at(offMaskHeader, maskHeader)),
                                                           record.at(offMaskBits, maskBits));
        // No mask at all means an unmasked blit, but a mask that is given and cannot be decoded
        // stops the drawing, as painting it unmasked would cover what the mask was to spare.
        if (decoded.isNull() || (maskHeader != 0 && mask.isNull()))
            break;
        const QRectF source(src, QSizeF(srcSize.x(), srcSize.y()));
        const QPoint maskOrigin = maskAt.toPoint();
        if (type == MaskBlt) {
            // The low three bytes are the operation where the mask is set and the top byte is the
            // index of the one where it is clear: 0xAACC0020 gives SRCCOPY, 0x00CC0020, in front
            // and index 0xAA behind.
            maskedBitmap(target, decoded, source, mask, maskOrigin, rop4 & 0x00FFFFFF, ropFromIndex(int(rop4 >> 24)));
            break;
        }
        // The source rectangle's corners onto the three points: logical units in which the
        // source is a plain rectangle at the origin, mapped onto the parallelogram.
        if (corners.size() != 3)
            break;
        const double w = srcSize.x(), h = srcSize.y();
        // For a source of 10 by 10 and the points (0, 0), (20, 0) and (0, 30) this scales by 2 and
        // 3, so the source's far corner lands on (20, 30), the fourth corner that the record
        // leaves out.
        const QTransform onto((corners[1].x() - corners[0].x()) / w, (corners[1].y() - corners[0].y()) / w,
                              (corners[2].x() - corners[0].x()) / h, (corners[2].y() - corners[0].y()) / h,
                              corners[0].x(), corners[0].y());
        const QTransform world = dc().world;
        // The three points are logical coordinates, so the new mapping goes before the world
        // transform. The world is put back straight after the drawing, or later records would be
        // drawn through the parallelogram.
        dc().world = onto * world;
        maskedBitmap(QRectF(0, 0, w, h), decoded, source, mask, maskOrigin, gdi::SRCCOPY, gdi::DSTCOPY);
        dc().world = world;
        break;
    }
    case StretchDiBits:
    case SetDiBitsToDevice: {
        r.skip(16);
        const QPointF dest = readPoint(r);
        const QPointF src = readPoint(r);
        const QPointF srcSize = readPoint(r);
        const qint64 offHeader = r.u32(), header = r.u32(), offBits = r.u32(), bits = r.u32();
        // Here the colour usage comes after the offsets, while the blits above store it before
        // them.
        const auto usage = r.u32();
        quint32 rop = gdi::SRCCOPY;
        // SetDiBitsToDevice has one size for both rectangles; StretchDiBits goes on to give an
        // operation and a destination size.
        QPointF destSize = srcSize;
        if (type == StretchDiBits) {
            rop = r.u32();
            destSize = readPoint(r);
        }
        if (!r.ok())
            break;
        // Unlike the blits above, this call names no SourceRows, so the default of bitmap()
        // decides how the source rectangle's rows are counted.
        bitmap(QRectF(dest, QSizeF(destSize.x(), destSize.y())),
               decodeBitmap(record.at(offHeader, header), record.at(offBits, bits), usage == gdi::DIB_PAL_COLORS),
               QRectF(src, QSizeF(srcSize.x(), srcSize.y())), rop);
        break;
    }
    default: return false;
    }
    return true;
}

void EmfPlayer::maskedBitmap(const QRectF &destination, const QImage &source, const QRectF &sourceRect,
                             const QImage &mask, QPoint maskOrigin, quint32 foreground, quint32 background)
{
    if (mask.isNull()) {
        bitmap(destination, source, sourceRect, foreground, SourceRows::FromTop);
        return;
    }
    const QPoint sourceOrigin = sourceRect.topLeft().toPoint();
    // The picture is painted in up to two passes, one for the mask's set pixels with the
    // foreground operation and one for its clear pixels with the background's. DSTCOPY leaves the
    // destination as it is, so its pass is skipped; PlgBlt passes it as the background for that
    // reason.
    for (const auto &[rop, set] : {std::pair{foreground, true}, std::pair{background, false}}) {
        if (rop != gdi::DSTCOPY)
            bitmap(destination, maskedSource(source, mask, sourceOrigin, maskOrigin, set), sourceRect, rop,
                   SourceRows::FromTop);
    }
}

} // namespace metafile
