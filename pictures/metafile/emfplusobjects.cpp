// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/emfplusobjects.h"

#include "pictures/metafile/caps.h"
#include "pictures/metafile/emfplusfields.h"
#include "pictures/metafile/emfplusnumbers.h"

#include <cmath>

namespace metafile {
namespace {

using emfplus::objectField;

// A signed 7- or 15-bit number of a relative point.
double packedInteger(RecordReader &r)
{
    const std::uint8_t first = r.u8();
    // A clear top bit means the whole number is in this byte. Shifting bit 6 into the sign
    // position and back extends the sign: 0x7F becomes 0xFE, which is -2, and halves to -1. The
    // range is -64 to 63.
    if (!(first & 0x80))
        return double(std::int8_t(std::uint8_t(first << 1)) >> 1);
    const std::uint8_t second = r.u8();
    const int value = ((first & 0x7F) << 8) | second;
    // Bit 14 is the sign of the two-byte form: FF FF gives 0x7FFF, less 0x8000 is -1.
    return value & 0x4000 ? value - 0x8000 : value;
}

} // namespace

QColor EmfPlusObjects::colour(std::uint32_t argb)
{
    return QColor::fromRgba(QRgb(argb));
}

QRectF EmfPlusObjects::rect(RecordReader &r, bool small)
{
    if (small) {
        // One declaration reads the four numbers in stream order; as arguments of the QRectF
        // constructor their order would be unspecified.
        const double x = r.i16(), y = r.i16(), w = r.i16(), h = r.i16();
        return QRectF(x, y, w, h);
    }
    const double x = objectField(r.f32()), y = objectField(r.f32()), w = objectField(r.f32()), h = objectField(r.f32());
    return QRectF(x, y, w, h);
}

QPolygonF EmfPlusObjects::points(RecordReader &r, qint64 count, std::uint16_t flags)
{
    QPolygonF result;
    // The fewest bytes a point can take: one for each relative coordinate, two for a 16-bit one,
    // four for a float. The relative flag wins where both are set, here and in the loop.
    const int least = (flags & emfplus::PathRelative) ? 2 : (flags & emfplus::PathCompressed) ? 4 : 8;
    // Checked before anything is reserved, so a false count cannot ask for more memory than the
    // data backs: 10 compressed points need 40 bytes. The cap comes first and keeps the product
    // small.
    if (count < 0 || count > MaxRecordPoints || count * least > r.remaining())
        return result;
    result.reserve(qsizetype(count));
    QPointF at;
    for (qint64 i = 0; i < count && r.ok(); ++i) {
        if (flags & emfplus::PathRelative) {
            const double dx = packedInteger(r);
            at += QPointF(dx, packedInteger(r));
        } else if (flags & emfplus::PathCompressed) {
            const double x = r.i16();
            at = QPointF(x, r.i16());
        } else {
            const double x = objectField(r.f32());
            at = QPointF(x, objectField(r.f32()));
        }
        result.append(at);
    }
    // Relative coordinates may take two bytes, so the data can still run out after the check
    // above; a partial list is then dropped whole.
    return r.ok() ? result : QPolygonF();
}

QPainterPath EmfPlusObjects::path(RecordReader &r)
{
    r.u32(); // version
    const qint64 count = r.u32();
    const auto flags = std::uint16_t(r.u32());
    const QPolygonF pts = points(r, count, flags);
    QPainterPath path;
    // points() answers a refused count with an empty list, which shows here as a size other than
    // count.
    if (!r.ok() || pts.size() != count)
        return path;
    QByteArray types;
    types.reserve(qsizetype(count));
    while (types.size() < count && r.ok()) {
        if (flags & emfplus::PathRunLengthTypes) {
            const std::uint8_t head = r.u8();
            const std::uint8_t type = r.u8();
            const int run = head & emfplus::RunCountMask;
            // A run that overshoots is cut at count, so there is exactly one type for each point
            // and types[i] below stays in range. A run of zero adds nothing and the next pair is
            // read.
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
        switch (type & emfplus::PointTypeMask) {
        case emfplus::PointTypeStart: path.moveTo(pts[i]); break;
        case emfplus::PointTypeBezier:
            // A curve takes two control points and its end, and i moves on to the end. With one
            // start and three curve points, i = 1 draws from points 1, 2 and 3 and leaves i at 3.
            // A curve short of points adds nothing.
            if (i + 2 < pts.size()) {
                path.cubicTo(pts[i], pts[i + 1], pts[i + 2]);
                i += 2;
            }
            break;
        default: path.lineTo(pts[i]); break;
        }
        // Looked up again rather than taken from type, because after a curve i stands at its end
        // point, whose flag closes the subpath.
        if (std::uint8_t(types[i]) & emfplus::PointTypeCloseSubpath)
            path.closeSubpath();
    }
    return path;
}

PlusFont EmfPlusObjects::font(RecordReader &r)
{
    PlusFont font;
    r.u32(); // version
    font.emSize = std::abs(objectField(r.f32()));
    font.unit = int(r.u32());
    const std::int32_t style = r.i32();
    r.u32();
    const qint64 length = r.u32();
    // The length counts UTF-16 units, two bytes each, and is capped before it is doubled.
    const QByteArrayView name = r.bytes(std::min<qint64>(length, emfplus::MaxFamilyLength) * 2);
    font.family = QString::fromUtf16(reinterpret_cast<const char16_t *>(name.data()), name.size() / 2);
    font.bold = style & emfplus::FontBold;
    font.italic = style & emfplus::FontItalic;
    font.underline = style & emfplus::FontUnderline;
    font.strikeOut = style & emfplus::FontStrikeout;
    return font;
}

PlusObject EmfPlusObjects::parse(int type, QByteArrayView data, const Decoding &decoding)
{
    RecordReader r(data);
    PlusObject object;
    switch (type) {
    case emfplus::Brush: object = brush(r, decoding); break;
    case emfplus::Pen: object = pen(r, decoding); break;
    case emfplus::Path: object = path(r); break;
    case emfplus::Region: object = region(r); break;
    case emfplus::Image: object = image(r, decoding); break;
    case emfplus::Font: object = font(r); break;
    case emfplus::StringFormat: {
        PlusStringFormat format;
        r.u32();
        const std::uint32_t flags = r.u32();
        r.u32();
        format.alignment = int(r.u32());
        format.lineAlignment = int(r.u32());
        format.noWrap = flags & emfplus::StringFormatNoWrap;
        object = format;
        break;
    }
    default: break;
    }
    // The readers above need not check each field: if any read ran past the data, whatever they
    // built is dropped here. An unknown type gives an empty object too.
    return r.ok() ? object : PlusObject{};
}

} // namespace metafile
