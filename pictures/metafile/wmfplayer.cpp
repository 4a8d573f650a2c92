// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/wmfplayer.h"

#include "pictures/metafile/caps.h"
#include "pictures/metafile/dib.h"
#include "pictures/metafile/emfplayer.h"
#include "pictures/metafile/gdinumbers.h"
#include "pictures/metafile/messages.h"
#include "pictures/metafile/objectdecoding.h"
#include "pictures/metafile/symbolfont.h"
#include "pictures/metafile/textdrawing.h"

#include <cmath>
#include <optional>

namespace metafile {
namespace {

// Plays a WMF: finds the picture's size, prefers an enhanced metafile kept in the comments, and
// otherwise paints the records in file order. A record is a 32-bit size in 16-bit words, a 16-bit
// function number and its parameters; the search for the embedded original, the size scan and the
// playback each walk that chain. During playback a record is offered to the state, object, shape,
// text and bitmap handlers until one claims it. Earlier records set the device context and object
// table that later ones draw with, so order matters.
constexpr qsizetype PlaceableSize = 22;

// clang-format off
enum Function : int {
    // In these numbers the high byte is the count of parameter words of the record's basic form:
    // LineTo, 0x0213, has two. The playback uses this to tell the two shapes of a blit record
    // apart.
    Eof = 0x0000, SaveDc = 0x001E, RestoreDc = 0x0127,
    SetBkColor = 0x0201, SetBkMode = 0x0102, SetMapMode = 0x0103, SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106, SetTextAlign = 0x012E, SetTextColor = 0x0209,
    SetWindowOrg = 0x020B, SetWindowExt = 0x020C, SetViewportOrg = 0x020D, SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F, ScaleWindowExt = 0x0410,
    LineTo = 0x0213, MoveTo = 0x0214, ExcludeClipRect = 0x0415, IntersectClipRect = 0x0416,
    Arc = 0x0817, Ellipse = 0x0418, Pie = 0x081A, Chord = 0x0830, Rectangle = 0x041B, RoundRect = 0x061C,
    SetPixel = 0x041F, TextOut = 0x0521, Polygon = 0x0324, Polyline = 0x0325, PolyPolygon = 0x0538,
    ExtTextOut = 0x0A32, PatBlt = 0x061D, DibBitBlt = 0x0940, DibStretchBlt = 0x0B41, StretchDib = 0x0F43,
    SetDibToDev = 0x0D33,
    Escape = 0x0626, SelectClipRegion = 0x012C,
    SelectObject = 0x012D, DeleteObject = 0x01F0, CreatePenIndirect = 0x02FA, CreateBrushIndirect = 0x02FC,
    CreateFontIndirect = 0x02FB, CreatePalette = 0x00F7, CreateRegion = 0x06FF, CreatePatternBrush = 0x01F9,
    DibCreatePatternBrush = 0x0142,
};
// clang-format on

bool isMetricMode(int mode)
{
    // The modes with a fixed physical unit are numbered in one run, with MM_TEXT below it and the
    // isotropic and anisotropic modes above. In them y grows upwards.
    return mode >= gdi::MM_LOMETRIC && mode <= gdi::MM_TWIPS;
}

// The mode must have passed isMetricMode, since it indexes the table directly: a tenth of a
// millimetre gives 254 units to the inch, a twip 1440.
double unitsPerInch(int metricMode)
{
    static const double units[] = {254, 2540, 100, 1000, 1440};
    return units[metricMode - gdi::MM_LOMETRIC];
}

// Point parameters are stored y first. A failed read yields zeros, so the callers test ok() before
// they use the point.
QPointF readYX(RecordReader &r)
{
    const double y = r.i16();
    const double x = r.i16();
    return {x, y};
}

// bottom, right, top, left: the order in which the shape records store a box.
QRectF readBox(RecordReader &r)
{
    // Declarators are evaluated from left to right, function arguments in no fixed order, so the
    // four reads have to be made here and not inside the QRectF call.
    const double bottom = r.i16(), right = r.i16(), top = r.i16(), left = r.i16();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Reads points stored x first, four bytes apiece. The count is held against the bytes left before
// anything is reserved, so a huge count allocates nothing. A count that does not fit gives an
// empty polygon and leaves the reader's ok() as it was.
QPolygonF readPoints(RecordReader &r, qint64 count)
{
    QPolygonF points;
    if (count < 0 || count * 4 > r.remaining())
        return points;
    points.reserve(qsizetype(count));
    for (qint64 i = 0; i < count; ++i) {
        // x has a statement of its own so that it is read before y.
        const double x = r.i16();
        points.append(QPointF(x, r.i16()));
    }
    return points;
}

// An escape's comment (MFCOMMENT), and the kind of comment in which GDI's conversion of an
// enhanced metafile to a WMF keeps the original, so that converting back gives it whole.
constexpr int CommentEscape = 0x000F;
constexpr std::uint32_t EmbeddedEmfComment = 0x43464D57; // "WMFC"
constexpr std::uint32_t EmbeddedEmfVersion = 0x00010000;

// The enhanced metafile that the records carry in their comments, in parts; empty unless
// every part is there, in order, each agreeing with the others on how many there are and
// how large the whole is.
QByteArray embeddedEmf(QByteArrayView records)
{
    QByteArray emf;
    qint64 parts = 0, expectedParts = 0, total = 0;
    qsizetype pos = 0;
    // Six bytes, the size and the function number, are the smallest record.
    while (records.size() - pos >= 6) {
        RecordReader head(records.sliced(pos, 6));
        // The size counts the six header bytes too, so 3 words is a record without parameters.
        // Doubling is done in 64 bits because a large 32-bit word count would overflow.
        const qint64 bytes = qint64(head.u32()) * 2;
        const int function = head.u16();
        if (function == Eof || bytes < 6 || bytes > records.size() - pos)
            break;
        RecordReader r(records.sliced(pos + 6, qsizetype(bytes - 6)));
        // Moves on before the tests below, so that their continue leads to the next record.
        pos += qsizetype(bytes);
        if (function != Escape || r.u16() != CommentEscape)
            continue;
        r.u16(); // the comment's size
        // Other programs' comments are passed over; from here on a part that does not hold
        // together discards the whole original.
        if (r.u32() != EmbeddedEmfComment || !r.ok())
            continue;
        const std::uint32_t type = r.u32(), version = r.u32();
        r.u16(); // a checksum
        const std::uint32_t flags = r.u32();
        // In order: the number of parts, the bytes in this part, the bytes still to come after it,
        // and the size of the whole.
        const qint64 count = r.u32(), size = r.u32(), remaining = r.u32(), whole = r.u32();
        const QByteArrayView part = r.bytes(size);
        if (!r.ok() || type != 1 || version != EmbeddedEmfVersion || flags != 0)
            return {};
        // The first part sets what the later ones must agree with. The parts lie inside the
        // records, so a total larger than the records cannot be met.
        if (parts == 0) {
            expectedParts = count;
            total = whole;
            if (total <= 0 || total > records.size())
                return {};
        }
        // What is gathered, this part and what remains must add up to the total. For 20000 bytes
        // in parts of 8192, 8192 and 3616, the remaining counts are 11808, 3616 and 0. A part lost
        // or out of order breaks the sum.
        if (count != expectedParts || whole != total || parts >= expectedParts
            || qint64(emf.size()) + size + remaining != total)
            return {};
        emf.append(part);
        ++parts;
    }
    // The walk may have stopped early, at an end record or a size that does not fit, with parts
    // still wanting.
    if (parts == 0 || parts != expectedParts || emf.size() != total)
        return {};
    return emf;
}

// What is known of the picture before painting: its size in pixels, the window in logical units,
// and where the records begin. When error is set, the other fields may still hold their defaults.
struct Layout {
    qint64 width = 0, height = 0; // the whole picture's
    QRectF window;
    // Stays 1, MM_TEXT, for a file with a placeable header, whose box sets the scale.
    int mapMode = 1;
    int objects = 0;
    qsizetype recordsStart = 0;
    QString error;
};

// What a plain file says of its own size, found by walking its records once: the window
// extent and map mode it sets before it draws, and the box that its drawing records' points
// cover, for a file that sets no extent. The walk stops where the records stop fitting.
struct ExtentScan {
    std::optional<QPointF> extent;
    int mapMode = gdi::MM_TEXT;
    std::optional<QRectF> covered; // logical units
};

// Stops at the first window extent it can read, since the caller then has no use for the covered
// box. Nothing is painted here, and points are taken as stored, without regard to window origins
// set in between.
ExtentScan scanForExtent(QByteArrayView data, qsizetype start)
{
    ExtentScan scan;
    qsizetype pos = start;
    bool mapModeSeen = false;
    auto cover = [&](QPointF p) {
        // Starts as a box of no size at the first point; an empty box at the origin would draw the
        // origin into the picture.
        QRectF box = scan.covered.value_or(QRectF(p, p));
        // The corners are widened by hand because QRectF::united ignores a rectangle without size,
        // which is what a single point is.
        box.setCoords(std::min(box.left(), p.x()), std::min(box.top(), p.y()), std::max(box.right(), p.x()),
                      std::max(box.bottom(), p.y()));
        scan.covered = box;
    };
    while (data.size() - pos >= 6 && !scan.extent) {
        RecordReader r(data.sliced(pos));
        const qint64 bytes = qint64(r.u32()) * 2;
        const int function = r.u16();
        if (function == Eof || bytes < 6 || bytes > data.size() - pos)
            break;
        RecordReader params(data.sliced(pos + 6, qsizetype(bytes - 6)));
        switch (function) {
        case SetMapMode:
            // The first map mode counts; later ones do not replace it.
            if (const int mode = params.u16(); params.ok() && !mapModeSeen) {
                scan.mapMode = mode;
                mapModeSeen = true;
            }
            break;
        case SetWindowExt:
            if (const QPointF ext = readYX(params); params.ok())
                scan.extent = ext;
            break;
        case MoveTo:
        case LineTo:
        case SetPixel:
            // A pixel's colour comes before its position.
            if (function == SetPixel)
                params.u32();
            if (const QPointF p = readYX(params); params.ok())
                cover(p);
            break;
        case Rectangle:
        case Ellipse:
        case RoundRect:
        case Arc:
        case Pie:
        case Chord: {
            // The box is the last four words of each of these.
            RecordReader box(params.data().last(std::min<qsizetype>(8, params.data().size())));
            const QRectF b = readBox(box);
            // A record with fewer than eight bytes of parameters fails here and covers nothing.
            if (box.ok()) {
                cover(b.topLeft());
                cover(b.bottomRight());
            }
            break;
        }
        case Polyline:
        case Polygon: {
            // The count is read while the arguments are evaluated, so the reader already stands at
            // the first point when readPoints starts.
            const QPolygonF points = readPoints(params, params.i16());
            for (const QPointF &p : points)
                cover(p);
            break;
        }
        case PolyPolygon: {
            const int count = params.u16();
            // Steps over the list of polygon sizes, two bytes apiece. The points behind it can be
            // read as one run, since the extremes are all that is wanted.
            params.skip(qint64(count) * 2);
            for (const QPointF &p : readPoints(params, params.remaining() / 4))
                cover(p);
            break;
        }
        case TextOut: {
            // The string comes before the position and is padded to a whole word: 5 characters
            // take 6 bytes, 4 take 4.
            params.skip((params.u16() + 1) & ~1);
            if (const QPointF p = readYX(params); params.ok())
                cover(p);
            break;
        }
        case ExtTextOut:
            // Here the position comes first. The text's own width and height are not known at this
            // stage, so its reference point stands for it.
            if (const QPointF p = readYX(params); params.ok())
                cover(p);
            break;
        default: break;
        }
        pos += qsizetype(bytes);
    }
    return scan;
}

// Finds the header, with or without a placeable header in front, then the size: from the placeable
// box if there is one, else from the window extent, else from what the records cover. Any step
// that fails returns at once with error set.
Layout readLayout(QByteArrayView data)
{
    Layout layout;
    RecordReader r(data);
    std::optional<QRectF> bounds;
    double inch = 0;
    if (r.u32() == PlaceableKey) {
        r.u16();
        // The placeable box is stored left, top, right, bottom, unlike the boxes of the shape
        // records.
        const double left = r.i16(), top = r.i16(), right = r.i16(), bottom = r.i16();
        inch = r.u16();
        if (!r.ok()) {
            layout.error = messages::badHeader();
            return layout;
        }
        bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
        // GDI+ writes the placeable header as its C structure, padded to 24 bytes: where no
        // header follows the 22 bytes of it and one follows those two more, that one is it.
        const auto headerAt = [&](qsizetype at) {
            RecordReader h(data);
            h.seek(at);
            const int type = h.u16();
            return h.ok() && (type == 1 || type == 2) && h.u16() == 9;
        };
        // The padded position is taken when it alone looks like a header. When neither does, the
        // reader stays at 22 bytes and the checks below refuse the file.
        r.seek(!headerAt(PlaceableSize) && headerAt(PlaceableSize + 2) ? PlaceableSize + 2 : PlaceableSize);
    } else {
        // Data too short for the key has already failed the reader; this cannot revive it, and the
        // header check below reports it.
        r.seek(0);
    }
    const qsizetype headerAt = r.position();
    const int type = r.u16();
    const int headerWords = r.u16();
    r.u16(); // version
    r.u32(); // size in words, which writers often leave wrong
    const int objects = r.u16();
    // Nine words, 18 bytes, is the standard header's length; a longer one is accepted and its
    // extra words are skipped.
    if (!r.ok() || (type != 1 && type != 2) || headerWords < 9) {
        layout.error = messages::badHeader();
        return layout;
    }
    // Uses the header's own length: after an unpadded placeable header, a header of 9 words puts
    // the first record at 22 + 18 = 40.
    layout.recordsStart = headerAt + qsizetype(headerWords) * 2;
    layout.objects = objects;
    // The caller slices the data at recordsStart, so it must not lie beyond the end.
    if (layout.recordsStart > data.size()) {
        layout.error = messages::badHeader();
        return layout;
    }

    qint64 width = 0, height = 0;
    if (bounds) {
        // The units per inch are a divisor below.
        if (inch <= 0) {
            layout.error = messages::badHeader();
            return layout;
        }
        // A box 2880 units wide at 1440 units to the inch is 2 inches, or 192 pixels at 96 to the
        // inch. The box may be stored with its sides swapped, hence the absolute value.
        width = std::llround(std::abs(bounds->width()) * 96 / inch);
        height = std::llround(std::abs(bounds->height()) * 96 / inch);
        layout.window = *bounds; // the placeable box already says how large a unit is
    } else {
        const ExtentScan scan = scanForExtent(data, layout.recordsStart);
        layout.mapMode = scan.mapMode;
        std::optional<QPointF> extent = scan.extent;
        QPointF origin(0, 0);
        if (!extent && scan.covered) {
            // No size given: the picture is what its records cover. Where y grows upwards
            // the box starts at its top, its largest y.
            const QRectF box = *scan.covered;
            // At least one unit each way, so that a file holding a single horizontal line still
            // has a height.
            extent = QPointF(std::max(box.width(), 1.0), std::max(box.height(), 1.0));
            origin = QPointF(box.left(), isMetricMode(layout.mapMode) ? box.bottom() : box.top());
        }
        if (!extent) {
            layout.error = messages::nothingDrawn();
            return layout;
        }
        // An extent may be negative to mirror an axis; the picture's size needs its magnitude.
        const double ex = std::abs(extent->x()), ey = std::abs(extent->y());
        // A metric unit has a real size: with 2540 units to the inch, an extent of 5080 makes 192
        // pixels.
        if (isMetricMode(layout.mapMode)) {
            width = std::llround(ex * 96 / unitsPerInch(layout.mapMode));
            height = std::llround(ey * 96 / unitsPerInch(layout.mapMode));
        } else if (ex <= 2048 && ey <= 2048) {
            // Without a physical unit, an extent of up to 2048 both ways is taken as pixels, one
            // for one.
            width = qint64(ex);
            height = qint64(ey);
        } else { // twips
            // One side above 2048 makes both count as twips, 1440 to the inch and so 15 to a
            // pixel: 3000 becomes 200.
            width = std::llround(ex / 15);
            height = std::llround(ey / 15);
        }
        // The window keeps the extent's signs, from which transform() gets its mirroring.
        layout.window = QRectF(origin, QSizeF(extent->x(), extent->y()));
    }
    // Rounding can bring a thin side down to nothing: 3000 by 7 units read as twips is 200 by 0
    // pixels.
    if (width == 0 || height == 0) {
        layout.error = messages::noSize();
        return layout;
    }
    layout.width = width;
    layout.height = height;
    return layout;
}

} // namespace

// Returns an image, perhaps with a notice of what is missing, or no image and an error. The WMF's
// own header and size are read first, even for a file that carries its original, so a file that
// fails there is refused before its comments are searched.
Picture WmfPlayer::render(QByteArrayView data, QSize visible, const PlayLimits &given)
{
    Layout layout = readLayout(data);
    if (!layout.error.isEmpty())
        return {{}, layout.error};
    // A copy, because a first try at the embedded original may use up part of the limits.
    PlayLimits limits = given;
    // A WMF that GDI made from an enhanced metafile carries the original in its comments:
    // that is the picture, drawn with its 32-bit coordinates, Unicode text and every record
    // the conversion had to approximate, as converting the WMF back on Windows gives it. The
    // WMF's own records are drawn when the original is incomplete or draws nothing, with what
    // work and time it leaves; one that used up its work is the answer, so that no file is
    // paid twice.
    if (const QByteArray emf = embeddedEmf(data.sliced(layout.recordsStart)); detect(emf) == Format::Emf) {
        // An open-ended deadline would let each of the two tries start a safety net of its own.
        // Fixing it now makes them share one.
        if (limits.deadline.isForever())
            limits.deadline = QDeadlineTimer(limits.safetyNetMilliseconds);
        // Handed to the EMF player to bring back what it leaves; it starts out as the full limits.
        PlayLimits left = limits;
        Picture original = EmfPlayer::render(emf, visible, limits, &left);
        if (!original.image.isNull() || original.error == messages::tooMuchBeforeDrawing())
            return original;
        limits = left;
    }
    const QSize canvas = canvasSize(layout.width, layout.height, visible);
    // The product is formed in 64 bits, as two int sides can overflow, and is tested before the
    // player allocates its canvas.
    if (canvas.isEmpty() || qint64(canvas.width()) * canvas.height() > limits.maxPixels)
        return {{}, messages::tooLarge()};
    // The player is given the full picture size as well as the canvas: coordinates are scaled to
    // the picture, of which the canvas may be a part.
    WmfPlayer player(canvas, QSizeF(double(layout.width), double(layout.height)), layout.window, layout.mapMode,
                     limits);
    if (!player.isValid())
        return {{}, messages::noMemory()};
    // Done before any record is played, because create records fill the table and select records
    // refer to it by number.
    player.gdiState().resizeObjectTable(layout.objects);
    const bool whole = player.play(data.sliced(layout.recordsStart));
    if (!player.hasDrawn())
        return {{}, player.refusal(whole)};
    const QString notice = player.notice(whole);
    return {player.finish(), {}, notice};
}

// Seeds the context with the window from the header or the scan, so that a file which sets none
// still fills the picture. Window records replace these values as they are played.
WmfPlayer::WmfPlayer(QSize canvas, QSizeF picture, QRectF window, int mapMode, const PlayLimits &limits)
    : Playback(canvas, limits.budget, limits.deadline, limits.safetyNetMilliseconds)
    , m_picture(picture)
{
    dc().windowOrg = window.topLeft();
    dc().windowExt = QPointF(window.width(), window.height());
    dc().mapMode = mapMode;
}

QTransform WmfPlayer::transform() const
{
    // The player owns the viewport: it is the picture itself, so the window maps onto the
    // whole picture and the file's own viewport settings change nothing.
    const DeviceContext &state = dc();
    // A file may set an extent of 0; 1 takes its place in the division.
    const double ex = state.windowExt.x() != 0 ? state.windowExt.x() : 1;
    const double ey = state.windowExt.y() != 0 ? state.windowExt.y() : 1;
    double sx = m_picture.width() / ex;
    double sy = m_picture.height() / ey;
    // In these modes x grows to the right and y upwards whatever the extent's signs. The window
    // origin then stands for the top edge, and smaller y values lie below it.
    if (isMetricMode(state.mapMode)) {
        sx = std::abs(sx);
        sy = -std::abs(sy);
    }
    return QTransform(sx, 0, 0, sy, -state.windowOrg.x() * sx, -state.windowOrg.y() * sy);
}

// Walks the records to the end record and tells whether the picture was read as far as it should
// be, which render passes on to notice() and refusal().
bool WmfPlayer::play(QByteArrayView records)
{
    qsizetype pos = 0;
    while (records.size() - pos >= 6 && !isExhausted()) {
        RecordReader head(records.sliced(pos, 6));
        const qint64 bytes = qint64(head.u32()) * 2;
        const int function = head.u16();
        // Tested before the size, so an end record counts even if its size is wrong.
        if (function == Eof)
            return true;
        // A size below six bytes would leave the walk standing still or slice a negative length.
        if (bytes < 6 || bytes > records.size() - pos)
            return false;
        RecordReader params(records.sliced(pos + 6, qsizetype(bytes - 6)));
        // The blit records come in two shapes; the short one, without a bitmap, has one
        // parameter word per count in the function's high byte.
        const bool hasBitmap = bytes / 2 != (function >> 8) + 3;
        // DibBitBlt, 0x0940, has 9 parameter words without a bitmap; with the 3 header words that
        // makes 12, and another length means a bitmap follows. The flag has a meaning for the
        // blits alone.
        playRecord(function, params, hasBitmap);
        // Advances by the stated size, not by what was read, so a record that is unknown or read
        // in part does not displace the next.
        pos += qsizetype(bytes);
    }
    // No end record was met. Stopping for lack of work or time returns true, since the file itself
    // was not found cut short.
    return isExhausted();
}

void WmfPlayer::playRecord(int function, RecordReader &r, bool hasBitmap)
{
    // The first handler to return true ends the chain. A function that none of them knows is
    // passed over.
    playState(function, r) || playObject(function, r) || playShape(function, r) || playText(function, r)
        || playBitmap(function, r, hasBitmap);
}

// Values are read into locals and stored once the reader is still ok: a failed read gives 0, which
// would otherwise overwrite good state. A known function returns true even when its record is cut
// short.
bool WmfPlayer::playState(int function, RecordReader &r)
{
    DeviceContext &state = dc();
    // clang-format off
    switch (function) {
    case SaveDc: gdiState().save(); break;
    case RestoreDc: {
        // Signed, because GDI counts back from the present with negative numbers: -1 is the state
        // saved last.
        const int relative = r.i16();
        if (r.ok())
            gdiState().restore(relative);
        break;
    }
    case SetBkColor: { const QColor c = readColour(r); if (r.ok()) state.backColour = c; break; }
    case SetTextColor: { const QColor c = readColour(r); if (r.ok()) state.textColour = c; break; }
    case SetBkMode: { const int mode = r.u16(); if (r.ok()) state.opaqueBackground = mode == gdi::OPAQUE; break; }
    case SetMapMode: { const int mode = r.u16(); if (r.ok()) state.mapMode = mode; break; }
    case SetRop2: { const int rop = r.u16(); if (r.ok()) state.rop2 = rop; break; }
    case SetPolyFillMode: {
        const int mode = r.u16();
        if (r.ok())
            state.fillRule = mode == gdi::WINDING ? Qt::WindingFill : Qt::OddEvenFill;
        break;
    }
    case SetTextAlign: { const int align = r.u16(); if (r.ok()) state.textAlign = unsigned(align); break; }
    case SetWindowOrg: { const QPointF p = readYX(r); if (r.ok()) state.windowOrg = p; break; }
    case SetWindowExt: { const QPointF p = readYX(r); if (r.ok()) state.windowExt = p; break; }
    // Kept in the context, though transform() does not use the viewport.
    case SetViewportOrg: { const QPointF p = readYX(r); if (r.ok()) state.viewportOrg = p; break; }
    case SetViewportExt: { const QPointF p = readYX(r); if (r.ok()) state.viewportExt = p; break; }
    case OffsetWindowOrg: { const QPointF p = readYX(r); if (r.ok()) state.windowOrg += p; break; }
    case ScaleWindowExt: {
        // Stored with the y pair first and each divisor before its multiplier. An extent of 1000
        // with xNum 1 and xDenom 2 becomes 500; a divisor of 0 leaves the extent alone.
        const double yDenom = r.i16(), yNum = r.i16(), xDenom = r.i16(), xNum = r.i16();
        if (r.ok() && xDenom != 0 && yDenom != 0)
            state.windowExt = QPointF(state.windowExt.x() * xNum / xDenom, state.windowExt.y() * yNum / yDenom);
        break;
    }
    case IntersectClipRect: { const QRectF box = readBox(r); if (r.ok()) intersectClip(box); break; }
    case ExcludeClipRect: { const QRectF box = readBox(r); if (r.ok()) excludeClip(box); break; }
    // We keep no regions: selecting one, or a handle that is none, as Office writes to end a
    // clip it began with IntersectClipRect, leaves the picture unclipped.
    case SelectClipRegion: resetClip(); break;
    default: return false;
    }
    // clang-format on
    return true;
}

// Select and delete records name objects by table index, so each create record adds one entry, a
// Placeholder where the object cannot be read or is not supported. Skipping an entry would shift
// the numbers that later records rely on.
bool WmfPlayer::playObject(int function, RecordReader &r)
{
    // clang-format off
    switch (function) {
    case SelectObject: { const int index = r.u16(); if (r.ok()) gdiState().selectObject(quint32(index)); break; }
    case DeleteObject: { const int index = r.u16(); if (r.ok()) gdiState().deleteObject(quint32(index)); break; }
    case CreatePenIndirect: {
        const std::uint32_t style = r.u16();
        const double width = r.i16();
        // The pen's width is stored as a point; its y is read to reach the colour and not used.
        r.i16();
        const QColor colour = readColour(r);
        const Pen pen = decodePen(style, width, colour);
        gdiState().addObject(r.ok() ? GdiObject(pen) : GdiObject(Placeholder{}));
        break;
    }
    case CreateBrushIndirect: {
        const std::uint32_t style = r.u16();
        const QColor colour = readColour(r);
        const std::uint32_t hatch = r.u16();
        // A record cut short after its style still makes a usable brush: it keeps its slot.
        gdiState().addObject(decodeBrush(style, colour, hatch));
        break;
    }
    case DibCreatePatternBrush: {
        r.u16(); // style
        const int usage = r.u16();
        Brush brush;
        brush.style = Brush::Pattern;
        brush.colour = Qt::black;
        // The pattern is a null image when the bitmap cannot be decoded; the brush is added all
        // the same to hold its place.
        brush.pattern = decodePackedBitmap(r.bytes(r.remaining()), usage == gdi::DIB_PAL_COLORS);
        gdiState().addObject(brush);
        break;
    }
    case CreateFontIndirect: {
        Font font;
        // Stays signed, because layOutText tells the height of the whole cell from that of the
        // letters by the sign.
        font.height = r.i16();
        font.width = r.i16();
        font.escapement = r.i16();
        r.i16(); // orientation
        font.weight = r.i16();
        font.italic = r.u8();
        font.underline = r.u8();
        font.strikeOut = r.u8();
        font.charset = r.u8();
        // Output precision, clipping precision, quality, and pitch and family, a byte each, are
        // not used.
        r.skip(4);
        // Takes what there is of the 32 bytes, as a record may end right after a shorter name.
        QByteArrayView face = r.ok() ? r.bytes(std::min<qsizetype>(32, r.remaining())) : QByteArrayView();
        // The name ends at its first NUL; what follows in the field is not part of it.
        if (const qsizetype end = face.indexOf('\0'); end >= 0)
            face = face.first(end);
        font.face = decodeText(face, font.charset);
        gdiState().addObject(r.ok() ? GdiObject(font) : GdiObject(Placeholder{}));
        break;
    }
    case CreatePalette: case CreateRegion: case CreatePatternBrush:
        gdiState().addObject(Placeholder{});
        break;
    default: return false;
    }
    // clang-format on
    return true;
}

bool WmfPlayer::playShape(int function, RecordReader &r)
{
    // clang-format off
    switch (function) {
    case MoveTo: { const QPointF p = readYX(r); if (r.ok()) moveTo(p); break; }
    case LineTo: { const QPointF p = readYX(r); if (r.ok()) lineTo(p); break; }
    case Polyline: case Polygon: {
        // A count that does not fit gives no points but leaves the reader ok, so the call below
        // may be given an empty polygon.
        const QPolygonF points = readPoints(r, r.i16());
        if (!r.ok())
            break;
        if (function == Polyline)
            polyline(points);
        else
            polygons({points});
        break;
    }
    case PolyPolygon: {
        const int count = r.u16();
        QList<qint64> sizes;
        // All the sizes come before the first point. Stopping at a failed read keeps a large count
        // in a short record from filling the list.
        for (int i = 0; i < count && r.ok(); ++i)
            sizes.append(r.u16());
        QList<QPolygonF> shapes;
        for (const qint64 n : sizes) {
            // Polygons that fit completely are kept, and the first that does not ends the list.
            if (!r.ok() || n * 4 > r.remaining())
                break;
            shapes.append(readPoints(r, n));
        }
        // Passed in one call, since GDI fills the polygons of such a record as one shape, in which
        // the fill rule can leave holes.
        polygons(shapes);
        break;
    }
    case Rectangle: { const QRectF box = readBox(r); if (r.ok()) rectangle(box); break; }
    case Ellipse: { const QRectF box = readBox(r); if (r.ok()) ellipse(box); break; }
    case RoundRect: {
        // The corner's height is stored before its width.
        const double h = r.i16(), w = r.i16();
        const QRectF box = readBox(r);
        if (r.ok())
            roundRect(box, QSizeF(w, h));
        break;
    }
    case Arc: case Pie: case Chord: {
        // The end point is stored before the start point; swapped, the arc would be the other part
        // of the ellipse.
        const QPointF end = readYX(r);
        const QPointF start = readYX(r);
        const QRectF box = readBox(r);
        if (r.ok())
            arc(box, start, end, function == Arc ? ArcKind::Arc : function == Pie ? ArcKind::Pie : ArcKind::Chord);
        break;
    }
    case SetPixel: {
        const QColor colour = readColour(r);
        const QPointF p = readYX(r);
        if (r.ok())
            setPixel(p, colour);
        break;
    }
    default: return false;
    }
    // clang-format on
    return true;
}

// Text is decoded in the font selected at this moment, so the object and state records before it
// decide how its bytes are read.
bool WmfPlayer::playText(int function, RecordReader &r)
{
    if (function == TextOut) {
        const int count = r.u16();
        const QByteArrayView bytes = r.bytes(count);
        // An odd string is padded by one byte: without this skip, the position after 3 characters
        // would be read one byte too early.
        r.skip(count % 2);
        const QPointF at = readYX(r);
        if (r.ok())
            fontText(at, decodeFontText(bytes, dc()), {}, 0, {});
        return true;
    }
    if (function != ExtTextOut)
        return false;
    const QPointF at = readYX(r);
    const int count = r.i16();
    const unsigned options = r.u16();
    QRectF box;
    // The box is stored when one of these options is set; reading it regardless would take the
    // first eight bytes of text for a rectangle.
    if (options & (Opaque | Clipped)) {
        const double left = r.i16(), top = r.i16(), right = r.i16(), bottom = r.i16();
        box = QRectF(QPointF(left, top), QPointF(right, bottom));
    }
    // A negative count, possible because the field is signed, draws nothing.
    if (!r.ok() || count < 0)
        return true;
    const QByteArrayView bytes = r.bytes(count);
    if (!r.ok())
        return true;
    // The padding may be missing when the text ends the record. The reader then fails, and the
    // text is still drawn, without advances.
    r.skip(count % 2);
    QList<double> advances;
    // Advances take two bytes per byte of text and are used when all of them are there.
    if (r.ok() && r.remaining() >= qint64(count) * 2)
        for (int i = 0; i < count; ++i)
            advances.append(r.i16());
    const QString decoded = decodeFontText(bytes, dc());
    if (decoded.size() != count)
        advances.clear(); // the advances count bytes, not the characters of a multi-byte set
    fontText(at, decoded, advances, options, box);
    return true;
}

bool WmfPlayer::playBitmap(int function, RecordReader &r, bool hasBitmap)
{
    switch (function) {
    case PatBlt: {
        const quint32 rop = r.u32();
        // The size comes before the position, and y before x.
        const double h = r.i16(), w = r.i16(), y = r.i16(), x = r.i16();
        if (r.ok())
            patternBlit(QRectF(x, y, w, h), rop);
        break;
    }
    case StretchDib:
    case DibStretchBlt: {
        const quint32 rop = r.u32();
        // DibStretchBlt has no field for the colour usage; 0 stands for a table of RGB colours.
        const int usage = function == StretchDib ? r.u16() : 0;
        // The form without a bitmap has an unused word here, which must be read for the rectangles
        // to line up.
        if (!hasBitmap)
            r.u16();
        // The source rectangle comes first, then the destination, both with height and width
        // before y and x.
        const double sh = r.i16(), sw = r.i16(), sy = r.i16(), sx = r.i16();
        const double dh = r.i16(), dw = r.i16(), dy = r.i16(), dx = r.i16();
        if (!r.ok())
            break;
        // Without a source the operation can combine just the brush and the picture.
        if (!hasBitmap)
            patternBlit(QRectF(dx, dy, dw, dh), rop);
        else
            bitmap(QRectF(dx, dy, dw, dh), decodePackedBitmap(r.bytes(r.remaining()), usage == gdi::DIB_PAL_COLORS),
                   QRectF(sx, sy, sw, sh), rop, function == StretchDib ? SourceRows::FromBottom : SourceRows::FromTop);
        break;
    }
    case DibBitBlt: {
        const quint32 rop = r.u32();
        const double sy = r.i16(), sx = r.i16();
        if (!hasBitmap)
            r.u16();
        // One width and height serve both source and destination, so this blit does not stretch in
        // logical units.
        const double h = r.i16(), w = r.i16(), dy = r.i16(), dx = r.i16();
        if (!r.ok())
            break;
        if (!hasBitmap)
            patternBlit(QRectF(dx, dy, w, h), rop);
        else
            bitmap(QRectF(dx, dy, w, h), decodePackedBitmap(r.bytes(r.remaining())), QRectF(sx, sy, w, h), rop,
                   SourceRows::FromTop);
        break;
    }
    case SetDibToDev: {
        const int usage = r.u16();
        // The two scan line fields are read to reach the rectangle; the DIB is decoded from what
        // the record holds.
        r.u16(); // scan lines
        r.u16(); // first scan line
        const double sy = r.i16(), sx = r.i16(), h = r.i16(), w = r.i16(), dy = r.i16(), dx = r.i16();
        // The record has no raster operation, so the bitmap is copied, with source rows counted
        // from the bottom by default.
        if (r.ok())
            bitmap(QRectF(dx, dy, w, h), decodePackedBitmap(r.bytes(r.remaining()), usage == gdi::DIB_PAL_COLORS),
                   QRectF(sx, sy, w, h), gdi::SRCCOPY);
        break;
    }
    default: return false;
    }
    return true;
}

} // namespace metafile
