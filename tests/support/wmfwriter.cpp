// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/wmfwriter.h"

// Builds a metafile in memory: the drawing calls encode their parameters and pass through
// record(), which stores each finished record in order. Nothing is put together until bytes()
// runs, because the header needs the total length and the largest record. The calls return the
// writer so they can be chained, and the placeable box may be set at any point before bytes().
WmfWriter &WmfWriter::placeable(QRect box, int unitsPerInch)
{
    m_placeable = Placeable{box, unitsPerInch};
    return *this;
}

WmfWriter &WmfWriter::record(int function, const QByteArray &params)
{
    // Record sizes count 16-bit words, so an odd length gets a zero byte. The 3 covers the size
    // field and the function number: 5 bytes of parameters become 6, and the size is 3 + 3 = 6.
    QByteArray padded = params;
    if (padded.size() % 2)
        padded.append('\0');
    m_records.append(ByteWriter().u32(std::uint32_t(3 + padded.size() / 2)).u16(function).raw(padded));
    return *this;
}

WmfWriter &WmfWriter::words(int function, std::initializer_list<int> values)
{
    ByteWriter w;
    for (const int v : values)
        w.u16(v);
    return record(function, w);
}

WmfWriter &WmfWriter::pen(int style, int width, QRgb colour)
{
    return record(0x02FA, ByteWriter().u16(style).u16(width).u16(0).colour(colour));
}

WmfWriter &WmfWriter::brush(int style, QRgb colour, int hatch)
{
    return record(0x02FC, ByteWriter().u16(style).colour(colour).u16(hatch));
}

WmfWriter &WmfWriter::font(int height, int charset, const QByteArray &face, int escapement)
{
    ByteWriter w;
    w.u16(height).u16(0).u16(escapement).u16(escapement).u16(400);
    w.u8(0).u8(0).u8(0).u8(charset).u8(0).u8(0).u8(0).u8(0);
    // At most 31 bytes of the name are kept, so the 32-byte field ends in at least one zero.
    QByteArray name = face.left(31);
    name.append(QByteArray(32 - name.size(), '\0'));
    return record(0x02FB, w.raw(name));
}

WmfWriter &WmfWriter::polygon(const QPolygon &points)
{
    ByteWriter w;
    w.u16(int(points.size()));
    for (const QPoint &p : points)
        w.u16(p.x()).u16(p.y());
    return record(0x0324, w);
}

WmfWriter &WmfWriter::polyline(const QPolygon &points)
{
    ByteWriter w;
    w.u16(int(points.size()));
    for (const QPoint &p : points)
        w.u16(p.x()).u16(p.y());
    return record(0x0325, w);
}

WmfWriter &WmfWriter::textColour(QRgb colour)
{
    return record(0x0209, ByteWriter().colour(colour));
}

WmfWriter &WmfWriter::backColour(QRgb colour)
{
    return record(0x0201, ByteWriter().colour(colour));
}

WmfWriter &WmfWriter::textOut(int x, int y, const QByteArray &text)
{
    // The count stays that of the unpadded text: "abc" is announced as 3 but takes 4 bytes, which
    // keeps y and x on a word boundary.
    QByteArray padded = text;
    if (padded.size() % 2)
        padded.append('\0');
    return record(0x0521, ByteWriter().u16(int(text.size())).raw(padded).u16(y).u16(x));
}

WmfWriter &WmfWriter::stretchDib(QRect dest, QSize source, const QByteArray &dib, std::uint32_t rop)
{
    ByteWriter w;
    // Sizes and positions go in reverse, height before width and top before left; the source
    // starts at 0, 0.
    w.u32(rop).u16(0).u16(source.height()).u16(source.width()).u16(0).u16(0);
    w.u16(dest.height()).u16(dest.width()).u16(dest.top()).u16(dest.left()).raw(dib);
    return record(0x0F43, w);
}

WmfWriter &WmfWriter::emfPart(const QByteArray &part, int parts, qsizetype remaining, qsizetype total)
{
    ByteWriter w;
    // The 34 bytes are the fields from "WMFC" up to the part's own data: 4 + 4 + 4 + 2 + 4, then
    // four of 4.
    w.u16(0x000F).u16(int(34 + part.size()));               // a comment, and its size
    w.u32(0x43464D57).u32(1).u32(0x00010000).u16(0).u32(0); // "WMFC", its type, version, checksum, flags
    w.u32(std::uint32_t(parts)).u32(std::uint32_t(part.size())).u32(std::uint32_t(remaining)).u32(std::uint32_t(total));
    return record(0x0626, w.raw(part));
}

WmfWriter &WmfWriter::embeddedEmf(const QByteArray &emf, int parts)
{
    // Rounds up so that the last part is the shorter one: 10 bytes in 3 parts give 4, 4 and 2,
    // with 6, 2 and 0 remaining.
    const qsizetype size = (emf.size() + parts - 1) / parts;
    for (qsizetype at = 0; at < emf.size(); at += size) {
        const QByteArray part = emf.mid(at, size);
        emfPart(part, parts, emf.size() - at - part.size(), emf.size());
    }
    return *this;
}

QByteArray WmfWriter::bytes() const
{
    ByteWriter w;
    if (m_placeable) {
        const QRect b = m_placeable->box;
        ByteWriter p;
        p.u32(0x9AC6CDD7).u16(0).u16(b.left()).u16(b.top()).u16(b.left() + b.width()).u16(b.top() + b.height());
        p.u16(m_placeable->unitsPerInch).u32(0);
        std::uint16_t sum = 0;
        // The checksum is the XOR of the ten little-endian words before it. The casts to unsigned
        // bytes stop a byte of 0x80 or more from spreading its sign into the high half.
        for (int i = 0; i < p.bytes().size(); i += 2)
            sum ^= std::uint16_t(std::uint8_t(p.bytes()[i]) | (std::uint8_t(p.bytes()[i + 1]) << 8));
        w.raw(p).u16(sum);
        if (m_paddedPlaceable)
            w.u16(0);
    }
    // Counted in words: 9 for the header and 3 for the closing record, which is also the least the
    // largest record can be.
    qsizetype words = 9 + 3;
    qsizetype largest = 3;
    for (const QByteArray &r : m_records) {
        words += r.size() / 2;
        largest = std::max(largest, r.size() / 2);
    }
    w.u16(1).u16(9).u16(0x0300).u32(std::uint32_t(words)).u16(m_objects).u32(std::uint32_t(largest)).u16(0);
    for (const QByteArray &r : m_records)
        w.raw(r);
    w.u32(3).u16(0);
    return w;
}

// Has to follow the layout of bytes(): a plain file with one record of 8 bytes gives 18, 26 and
// 32.
QList<qsizetype> WmfWriter::boundaries() const
{
    QList<qsizetype> result;
    qsizetype at = (m_placeable ? 22 : 0) + 18;
    for (const QByteArray &r : m_records) {
        result.append(at);
        at += r.size();
    }
    result.append(at);     // the closing record
    result.append(at + 6); // the end of the file
    return result;
}
