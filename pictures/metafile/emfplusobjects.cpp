// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/emfplusobjects.h"

#include "pictures/metafile/caps.h"

#include <QBuffer>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

namespace metafile {
namespace {

enum ObjectType { Brush = 1, Pen = 2, Path = 3, Region = 4, Image = 5, Font = 6, StringFormat = 7 };
enum BrushType { SolidBrush = 0, HatchBrush = 1, TextureBrush = 2, PathGradientBrush = 3, LinearGradientBrush = 4 };

// Flags of the brush data.
constexpr std::uint32_t kBrushPath = 0x01, kBrushTransform = 0x02, kBrushPresetColours = 0x04;
// Flags of points in paths and records.
constexpr std::uint16_t kPointsSmall = 0x4000, kPointsRelative = 0x0800, kTypesRunLength = 0x1000;

// Paths and regions are built from at most this much, and regions no deeper: their
// combinations cost time in proportion to the square of their parts.
constexpr int kMaxRegionNodes = 64;
constexpr int kMaxRegionDepth = 16;

double finite(float v)
{
    return std::isfinite(v) ? std::clamp(double(v), -kMaxCoordinate * 64, kMaxCoordinate * 64) : 0;
}

QTransform matrix(RecordReader &r)
{
    double m[6];
    for (double &v : m)
        v = finite(r.f32());
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// Skips a count and that many items of size bytes.
void skipCounted(RecordReader &r, int items, int size)
{
    const qint64 count = r.u32();
    r.skip(count * items * size);
}

QGradient::Spread spreadFor(std::int32_t wrap)
{
    switch (wrap) {
    case 0: return QGradient::RepeatSpread;
    case 1:
    case 2:
    case 3: return QGradient::ReflectSpread;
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
    p.fillRect(tile.rect(), QBrush(fore, style < 6 ? styles[style] : Qt::Dense4Pattern));
    p.end();
    return QBrush(tile);
}

int readRegionNode(RecordReader &r, int depth, int &nodes, QPainterPath &area, bool &infinite)
{
    if (!r.ok() || depth > kMaxRegionDepth || ++nodes > kMaxRegionNodes)
        return -1;
    const std::uint32_t type = r.u32();
    infinite = false;
    switch (type) {
    case 0x10000000: {
        area = QPainterPath();
        area.addRect(EmfPlusObjects::rect(r, false));
        return 0;
    }
    case 0x10000001: {
        const qint64 size = r.i32();
        RecordReader inner(r.bytes(size));
        area = EmfPlusObjects::path(inner);
        return r.ok() ? 0 : -1;
    }
    case 0x10000002: area = QPainterPath(); return 0;
    case 0x10000003: {
        area = QPainterPath();
        infinite = true;
        return 0;
    }
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: {
        QPainterPath left, right;
        bool leftInfinite = false, rightInfinite = false;
        if (readRegionNode(r, depth + 1, nodes, left, leftInfinite) < 0
            || readRegionNode(r, depth + 1, nodes, right, rightInfinite) < 0)
            return -1;
        // The infinite region stands in as the largest area a picture can reach.
        QPainterPath everything;
        everything.addRect(QRectF(-kMaxCoordinate, -kMaxCoordinate, 2 * kMaxCoordinate, 2 * kMaxCoordinate));
        if (leftInfinite)
            left = everything;
        if (rightInfinite)
            right = everything;
        switch (type) {
        case 1: area = left.intersected(right); break;
        case 2: area = left.united(right); break;
        case 3: area = left.united(right).subtracted(left.intersected(right)); break;
        case 4: area = left.subtracted(right); break;
        default: area = right.subtracted(left); break;
        }
        return 0;
    }
    default: return -1;
    }
}

// A signed 7- or 15-bit number of a relative point.
double packedInteger(RecordReader &r)
{
    const std::uint8_t first = r.u8();
    if (!(first & 0x80))
        return double(std::int8_t(std::uint8_t(first << 1)) >> 1);
    const std::uint8_t second = r.u8();
    const int value = ((first & 0x7F) << 8) | second;
    return value & 0x4000 ? value - 0x8000 : value;
}

QImage pixelImage(RecordReader &r, std::int32_t width, std::int32_t height, std::int32_t stride, std::uint32_t format)
{
    QList<QRgb> palette;
    if (format & 0x00010000) { // indexed: the palette comes first
        r.u32();
        const qint64 count = r.u32();
        if (count > 256 || !r.ok())
            return {};
        for (qint64 i = 0; i < count; ++i) {
            const std::uint32_t c = r.u32();
            palette.append(QRgb(c));
        }
    }
    const int bits = int((format >> 8) & 0xFF);
    if (stride <= 0 || qint64(stride) * 8 < qint64(width) * bits || qint64(stride) * height > r.remaining())
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        const QByteArrayView row = r.bytes(stride);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *in = reinterpret_cast<const std::uint8_t *>(row.data());
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            case 32: {
                const QRgb c =
                    QRgb(in[4 * x] | in[4 * x + 1] << 8 | in[4 * x + 2] << 16 | std::uint32_t(in[4 * x + 3]) << 24);
                if (format == 0x00022009) // no alpha in the fourth byte
                    out[x] = c | 0xFF000000u;
                else if (format == 0x000E200B) // premultiplied
                    out[x] = qUnpremultiply(c);
                else
                    out[x] = c;
                break;
            }
            case 24: out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
            case 16: {
                const int v = in[2 * x] | in[2 * x + 1] << 8;
                out[x] = format == 0x00021006
                             ? qRgb((v >> 11) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31)
                             : qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 8:
            case 4:
            case 1: {
                const qint64 bit = qint64(x) * bits;
                const int index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                out[x] = index < palette.size() ? palette[index] : 0;
                break;
            }
            default: return {};
            }
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QColor EmfPlusObjects::colour(std::uint32_t argb)
{
    return QColor::fromRgba(QRgb(argb));
}

QRectF EmfPlusObjects::rect(RecordReader &r, bool small)
{
    if (small) {
        const double x = r.i16(), y = r.i16(), w = r.i16(), h = r.i16();
        return QRectF(x, y, w, h);
    }
    const double x = finite(r.f32()), y = finite(r.f32()), w = finite(r.f32()), h = finite(r.f32());
    return QRectF(x, y, w, h);
}

QPolygonF EmfPlusObjects::points(RecordReader &r, qint64 count, std::uint16_t flags)
{
    QPolygonF result;
    const int least = (flags & kPointsRelative) ? 2 : (flags & kPointsSmall) ? 4 : 8;
    if (count < 0 || count > kMaxRecordPoints || count * least > r.remaining())
        return result;
    result.reserve(qsizetype(count));
    QPointF at;
    for (qint64 i = 0; i < count && r.ok(); ++i) {
        if (flags & kPointsRelative) {
            const double dx = packedInteger(r);
            at += QPointF(dx, packedInteger(r));
        } else if (flags & kPointsSmall) {
            const double x = r.i16();
            at = QPointF(x, r.i16());
        } else {
            const double x = finite(r.f32());
            at = QPointF(x, finite(r.f32()));
        }
        result.append(at);
    }
    return r.ok() ? result : QPolygonF();
}

QPainterPath EmfPlusObjects::path(RecordReader &r)
{
    r.u32(); // version
    const qint64 count = r.u32();
    const auto flags = std::uint16_t(r.u32());
    const QPolygonF pts = points(r, count, flags);
    QPainterPath path;
    if (!r.ok() || pts.size() != count)
        return path;
    QByteArray types;
    types.reserve(qsizetype(count));
    while (types.size() < count && r.ok()) {
        if (flags & kTypesRunLength) {
            const std::uint8_t head = r.u8();
            const std::uint8_t type = r.u8();
            const int run = head & 0x3F;
            for (int i = 0; i < run && types.size() < count; ++i)
                types.append(char(type));
        } else {
            types.append(char(r.u8()));
        }
    }
    if (!r.ok())
        return QPainterPath();
    for (qsizetype i = 0; i < pts.size(); ++i) {
        const auto type = std::uint8_t(types[i]);
        switch (type & 0x07) {
        case 0: path.moveTo(pts[i]); break;
        case 3:
            if (i + 2 < pts.size()) {
                path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
                i += 2;
            }
            break;
        default: path.lineTo(pts[i]); break;
        }
        if (std::uint8_t(types[i]) & 0x80)
            path.closeSubpath();
    }
    return path;
}

QBrush EmfPlusObjects::brush(RecordReader &r, const Decoding &decoding)
{
    r.u32(); // version
    const std::uint32_t type = r.u32();
    switch (type) {
    case SolidBrush: return QBrush(colour(r.u32()));
    case HatchBrush: {
        const std::uint32_t style = r.u32();
        const QColor fore = colour(r.u32());
        const QColor back = colour(r.u32());
        return hatchBrush(style, fore, back);
    }
    case LinearGradientBrush: {
        const std::uint32_t flags = r.u32();
        const std::int32_t wrap = r.i32();
        const QRectF box = rect(r, false);
        const QColor start = colour(r.u32()), end = colour(r.u32());
        r.skip(8);
        QTransform t;
        if (flags & kBrushTransform)
            t = matrix(r);
        QLinearGradient gradient(box.topLeft(), box.topRight());
        gradient.setSpread(spreadFor(wrap));
        gradient.setColorAt(0, start);
        gradient.setColorAt(1, end);
        if (flags & kBrushPresetColours) {
            const qint64 count = r.u32();
            if (count > 0 && count <= 256 && count * 8 <= r.remaining()) {
                QList<double> positions;
                for (qint64 i = 0; i < count; ++i)
                    positions.append(finite(r.f32()));
                QGradientStops stops;
                for (qint64 i = 0; i < count; ++i)
                    stops.append({std::clamp(positions[i], 0.0, 1.0), colour(r.u32())});
                gradient.setStops(stops);
            }
        }
        QBrush result(gradient);
        result.setTransform(t);
        return r.ok() ? result : QBrush(start);
    }
    case PathGradientBrush: {
        const std::uint32_t flags = r.u32();
        const std::int32_t wrap = r.i32();
        const QColor centreColour = colour(r.u32());
        const double cx = finite(r.f32()), cy = finite(r.f32());
        const qint64 count = r.u32();
        if (!r.ok() || count > 4096 || count * 4 > r.remaining())
            return QBrush(centreColour);
        QColor surround = centreColour;
        for (qint64 i = 0; i < count; ++i) {
            const QColor c = colour(r.u32());
            if (i == 0)
                surround = c;
        }
        QPolygonF boundary;
        if (flags & kBrushPath) {
            const qint64 size = r.i32();
            RecordReader inner(r.bytes(size));
            boundary = path(inner).toFillPolygon();
        } else {
            const qint64 points = r.i32();
            boundary = EmfPlusObjects::points(r, points, 0);
        }
        QTransform t;
        if (flags & kBrushTransform)
            t = matrix(r);
        // The colour runs from the centre out to the boundary; a circle through the farthest
        // boundary point is near enough for the ellipses and rectangles writers use.
        const QPointF centre(cx, cy);
        double radius = 0;
        for (const QPointF &p : boundary)
            radius = std::max(radius, std::hypot(p.x() - cx, p.y() - cy));
        QRadialGradient gradient(centre, radius > 0 ? radius : 1);
        gradient.setSpread(spreadFor(wrap));
        gradient.setColorAt(0, centreColour);
        gradient.setColorAt(1, surround);
        QBrush result(gradient);
        result.setTransform(t);
        return result;
    }
    case TextureBrush: {
        const std::uint32_t flags = r.u32();
        r.i32(); // wrap mode: the tile repeats
        QTransform t;
        if (flags & kBrushTransform)
            t = matrix(r);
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

PlusPen EmfPlusObjects::pen(RecordReader &r, const Decoding &decoding)
{
    PlusPen pen;
    r.u32(); // version
    r.u32(); // type
    const std::uint32_t flags = r.u32();
    pen.unit = int(r.u32());
    pen.width = std::abs(finite(r.f32()));
    if (flags & 0x01)
        matrix(r); // a transform of the pen's shape, which round pens do not show
    auto cap = [](std::int32_t c) { return c == 1 ? Qt::SquareCap : c == 2 ? Qt::RoundCap : Qt::FlatCap; };
    if (flags & 0x02)
        pen.cap = cap(r.i32());
    if (flags & 0x04)
        r.i32(); // the end cap: Qt has one for both ends, the start's
    if (flags & 0x08) {
        const std::uint32_t join = r.u32();
        pen.join = join == 1 ? Qt::BevelJoin : join == 2 ? Qt::RoundJoin : Qt::MiterJoin;
    }
    if (flags & 0x10)
        pen.miterLimit = std::clamp(finite(r.f32()), 1.0, 100.0);
    std::int32_t style = 0;
    if (flags & 0x20)
        style = r.i32();
    if (flags & 0x40)
        r.i32(); // the cap of each dash
    if (flags & 0x80)
        pen.dashOffset = finite(r.f32());
    QList<qreal> custom;
    if (flags & 0x100) {
        const qint64 count = r.u32();
        if (count < 0 || count > 64 || count * 4 > r.remaining()) {
            r.skip(r.remaining() + 1);
            return pen;
        }
        for (qint64 i = 0; i < count; ++i)
            custom.append(std::clamp(finite(r.f32()), 0.01, 1000.0));
    }
    if (flags & 0x200)
        r.i32(); // alignment
    if (flags & 0x400)
        skipCounted(r, 1, 4);
    if (flags & 0x800)
        r.skip(r.i32());
    if (flags & 0x1000)
        r.skip(r.i32());
    switch (style) {
    case 1: pen.dashes = {3, 1}; break;
    case 2: pen.dashes = {1, 1}; break;
    case 3: pen.dashes = {3, 1, 1, 1}; break;
    case 4: pen.dashes = {3, 1, 1, 1, 1, 1}; break;
    case 5:
        if (custom.size() >= 2)
            pen.dashes = custom;
        break;
    default: break;
    }
    if (pen.dashes.size() % 2)
        pen.dashes.append(pen.dashes.last());
    pen.brush = brush(r, decoding);
    return pen;
}

PlusRegion EmfPlusObjects::region(RecordReader &r)
{
    r.u32(); // version
    r.u32(); // node count, which the nodes themselves tell
    PlusRegion region;
    int nodes = 0;
    if (readRegionNode(r, 0, nodes, region.area, region.infinite) < 0)
        return PlusRegion{};
    return region;
}

PlusFont EmfPlusObjects::font(RecordReader &r)
{
    PlusFont font;
    r.u32(); // version
    font.emSize = std::abs(finite(r.f32()));
    font.unit = int(r.u32());
    const std::int32_t style = r.i32();
    r.u32();
    const qint64 length = r.u32();
    const QByteArrayView name = r.bytes(std::min<qint64>(length, 64) * 2);
    font.family = QString::fromUtf16(reinterpret_cast<const char16_t *>(name.data()), name.size() / 2);
    font.bold = style & 1;
    font.italic = style & 2;
    font.underline = style & 4;
    font.strikeOut = style & 8;
    return font;
}

PlusImage EmfPlusObjects::image(RecordReader &r, const Decoding &decoding)
{
    r.u32(); // version
    const std::uint32_t type = r.u32();
    if (type == 2) { // a metafile: its kind, its size, its bytes
        const std::uint32_t kind = r.u32();
        const qint64 size = r.u32();
        const QByteArrayView bytes = r.bytes(std::min<qint64>(size, r.remaining()));
        if (!r.ok() || !decoding.embedded)
            return {};
        // GDI+ pads the 22 bytes of a placeable header to 24.
        RecordReader header(bytes);
        header.skip(22);
        const std::uint16_t pad = header.u16(), wmfType = header.u16(), headerWords = header.u16();
        if (kind == 2 && header.ok() && pad == 0 && (wmfType == 1 || wmfType == 2) && headerWords == 9) {
            QByteArray joined = bytes.first(22).toByteArray();
            joined.append(bytes.sliced(24));
            return decoding.embedded(joined);
        }
        return decoding.embedded(bytes);
    }
    if (type != 1)
        return {};
    const std::int32_t width = r.i32(), height = r.i32(), stride = r.i32();
    const std::uint32_t format = r.u32();
    const std::uint32_t kind = r.u32();
    if (!r.ok())
        return {};
    if (kind == 0) {
        if (!fitsCaps(width, height) || !decoding.afford(qint64(width) * height))
            return {};
        const QImage pixels = pixelImage(r, width, height, stride, format);
        return {pixels, QSizeF(pixels.size())};
    }
    // A compressed bitmap: PNG, JPEG, GIF and the like, read by Qt after its size is known.
    QByteArray bytes = r.bytes(r.remaining()).toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || !fitsCaps(size.width(), size.height())
        || !decoding.afford(qint64(size.width()) * size.height()))
        return {};
    QImage decoded;
    if (!reader.read(&decoded))
        return {};
    return {decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied), QSizeF(decoded.size())};
}

PlusObject EmfPlusObjects::parse(int type, QByteArrayView data, const Decoding &decoding)
{
    RecordReader r(data);
    PlusObject object;
    switch (type) {
    case Brush: object = brush(r, decoding); break;
    case Pen: object = pen(r, decoding); break;
    case Path: object = path(r); break;
    case Region: object = region(r); break;
    case Image: object = image(r, decoding); break;
    case Font: object = font(r); break;
    case StringFormat: {
        PlusStringFormat format;
        r.u32();
        const std::uint32_t flags = r.u32();
        r.u32();
        format.alignment = int(r.u32());
        format.lineAlignment = int(r.u32());
        format.noWrap = flags & 0x1000;
        object = format;
        break;
    }
    default: break;
    }
    return r.ok() ? object : PlusObject{};
}

} // namespace metafile
