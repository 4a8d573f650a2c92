// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/emfwriter.h"

// Assembles an enhanced metafile in memory, with its records in the order of the calls. The
// drawing methods lay out their parameters and pass them to record(), which pads them, puts type
// and size in front and stores the result; bytes() then adds the header and the closing record.
// The bounds in drawing records are left as zeros. Offsets inside a record count from its type
// field, so they include the 8 bytes that record() puts in front.
EmfWriter &EmfWriter::record(std::uint32_t type, const QByteArray &params)
{
    // Padding comes before the size is taken, so the size covers it: 5 bytes of parameters become
    // 8, and the record 16.
    QByteArray padded = params;
    while (padded.size() % 4)
        padded.append('\0');
    m_records.append(ByteWriter().u32(type).u32(std::uint32_t(8 + padded.size())).raw(padded));
    return *this;
}

EmfWriter &EmfWriter::ints(std::uint32_t type, std::initializer_list<std::int32_t> values)
{
    ByteWriter w;
    for (const std::int32_t v : values)
        w.i32(v);
    return record(type, w);
}

// The width is stored as a point, of which only x is used; hence the zero after it.
EmfWriter &EmfWriter::pen(int index, int style, int width, QRgb colour)
{
    return record(38,
                  ByteWriter().u32(std::uint32_t(index)).u32(std::uint32_t(style)).i32(width).i32(0).colour(colour));
}

EmfWriter &EmfWriter::brush(int index, int style, QRgb colour, int hatch)
{
    return record(
        39, ByteWriter().u32(std::uint32_t(index)).u32(std::uint32_t(style)).colour(colour).u32(std::uint32_t(hatch)));
}

EmfWriter &EmfWriter::font(int index, int height, const QString &face, int charset)
{
    ByteWriter w;
    w.u32(std::uint32_t(index)).i32(height).i32(0).i32(0).i32(0).i32(400);
    w.u8(0).u8(0).u8(0).u8(charset).u8(0).u8(0).u8(0).u8(0);
    // The face name fills a fixed 32 UTF-16 units, with zeros after a shorter name.
    for (int i = 0; i < 32; ++i)
        w.u16(i < face.size() ? face[i].unicode() : 0);
    return record(82, w);
}

EmfWriter &EmfWriter::poly(std::uint32_t type, const QPolygon &points)
{
    // Record types from 85 up hold points as 16-bit pairs, the lower ones as 32-bit pairs. A
    // negative coordinate keeps its low 16 bits, so -1 is stored as FF FF.
    const bool small = type >= 85;
    ByteWriter w;
    w.zeros(16).u32(std::uint32_t(points.size()));
    for (const QPoint &p : points) {
        if (small)
            w.u16(p.x()).u16(p.y());
        else
            w.i32(p.x()).i32(p.y());
    }
    return record(type, w);
}

EmfWriter &EmfWriter::polyPoly(std::uint32_t type, const QList<QPolygon> &shapes)
{
    const bool small = type >= 85;
    ByteWriter w;
    qsizetype total = 0;
    for (const QPolygon &s : shapes)
        total += s.size();
    // All the counts come before any point: two triangles give 2, 6, then 3 and 3, then the six
    // points.
    w.zeros(16).u32(std::uint32_t(shapes.size())).u32(std::uint32_t(total));
    for (const QPolygon &s : shapes)
        w.u32(std::uint32_t(s.size()));
    for (const QPolygon &s : shapes) {
        for (const QPoint &p : s) {
            if (small)
                w.u16(p.x()).u16(p.y());
            else
                w.i32(p.x()).i32(p.y());
        }
    }
    return record(type, w);
}

EmfWriter &EmfWriter::worldTransform(float m11, float m12, float m21, float m22, float dx, float dy)
{
    return record(35, ByteWriter().f32(m11).f32(m12).f32(m21).f32(m22).f32(dx).f32(dy));
}

EmfWriter &EmfWriter::textOutW(int x, int y, const QString &text, const QList<int> &advances)
{
    // 8 bytes of type and size, 16 of bounds, 12 of mode and scales, 40 of the text header.
    const int offString = 8 + 16 + 12 + 40;
    // Rounded up to four bytes so that the advances after the string are aligned: 3 characters
    // take 6 bytes, stored as 8.
    const int stringBytes = int((text.size() * 2 + 3) / 4 * 4);
    ByteWriter w;
    w.zeros(16).u32(1).f32(1).f32(1);
    w.i32(x).i32(y).u32(std::uint32_t(text.size())).u32(offString).u32(0).zeros(16);
    // Zero says that there are no advances; with the 3 characters above they start at 76 + 8 = 84.
    // A list that is given should hold one advance for each character.
    w.u32(advances.isEmpty() ? 0 : std::uint32_t(offString + stringBytes));
    QByteArray string;
    for (const QChar c : text)
        string.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    string.append(QByteArray(stringBytes - string.size(), '\0'));
    w.raw(string);
    for (const int a : advances)
        w.i32(a);
    return record(84, w);
}

EmfWriter &EmfWriter::textOutA(int x, int y, const QByteArray &text)
{
    const int offString = 8 + 16 + 12 + 40;
    ByteWriter w;
    w.zeros(16).u32(1).f32(1).f32(1);
    // The text comes last, so its padding can be left to record().
    w.i32(x).i32(y).u32(std::uint32_t(text.size())).u32(offString).u32(0).zeros(16).u32(0).raw(text);
    return record(83, w);
}

EmfWriter &EmfWriter::stretchDiBits(QRect dest, QSize source, const QByteArray &dib, int headerSize, std::uint32_t rop)
{
    // The 72 bytes are the fixed parameters, up to and including the destination's size.
    const int offHeader = 8 + 72;
    ByteWriter w;
    w.zeros(16).i32(dest.left()).i32(dest.top()).i32(0).i32(0).i32(source.width()).i32(source.height());
    // headerSize must cover the bitmap's header with its colour table or masks, as the pixels are
    // taken to start right after it. For a bitmap of 56 bytes with a header of 40, the four fields
    // are 80, 40, 120 and 16.
    w.u32(offHeader)
        .u32(std::uint32_t(headerSize))
        .u32(std::uint32_t(offHeader + headerSize))
        .u32(std::uint32_t(dib.size() - headerSize));
    // In this record the destination's size follows the raster operation, unlike in blit(), where
    // it follows the position.
    w.u32(0).u32(rop).i32(dest.width()).i32(dest.height()).raw(dib);
    return record(81, w);
}

EmfWriter &EmfWriter::blit(std::uint32_t type, QRect dest, std::uint32_t operation, QRect source, const QByteArray &dib,
                           int headerSize)
{
    // The 100 bytes include the source's size, which is written for every type just before the
    // bitmap.
    const int offHeader = 8 + 100;
    ByteWriter w;
    w.zeros(16).i32(dest.left()).i32(dest.top()).i32(dest.width()).i32(dest.height()).u32(operation);
    w.i32(source.left()).i32(source.top()).zeros(24 + 4).u32(0);
    w.u32(offHeader)
        .u32(std::uint32_t(headerSize))
        .u32(std::uint32_t(offHeader + headerSize))
        .u32(std::uint32_t(dib.size() - headerSize));
    w.i32(source.width()).i32(source.height()).raw(dib);
    return record(type, w);
}

namespace {

// The source and mask fields that MaskBlt and PlgBlt share, after the source's position,
// with the bitmaps after them; fixed is the size of the record before the bitmaps.
void sourceAndMask(ByteWriter &w, int fixed, const QByteArray &dib, int headerSize, const QByteArray &mask,
                   int maskHeaderSize)
{
    // An all-zero source transform and back colour, then the colour usage.
    w.zeros(24 + 4).u32(0);
    w.u32(std::uint32_t(fixed))
        .u32(std::uint32_t(headerSize))
        .u32(std::uint32_t(fixed + headerSize))
        .u32(std::uint32_t(dib.size() - headerSize));
    // The mask follows the bitmap without a gap: with 128 fixed bytes and a bitmap of 56, it
    // starts at 184.
    const int maskAt = fixed + int(dib.size());
    w.i32(0).i32(0).u32(0);
    // Without a mask its two offsets and two sizes are still written, as zeros, so the fixed part
    // keeps its length.
    if (mask.isEmpty())
        w.zeros(16);
    else
        w.u32(std::uint32_t(maskAt))
            .u32(std::uint32_t(maskHeaderSize))
            .u32(std::uint32_t(maskAt + maskHeaderSize))
            .u32(std::uint32_t(mask.size() - maskHeaderSize));
    w.raw(dib).raw(mask);
}

} // namespace

EmfWriter &EmfWriter::maskBlt(QRect dest, std::uint32_t rop4, const QByteArray &dib, int headerSize,
                              const QByteArray &mask, int maskHeaderSize)
{
    ByteWriter w;
    w.zeros(16).i32(dest.left()).i32(dest.top()).i32(dest.width()).i32(dest.height()).u32(rop4).i32(0).i32(0);
    // The fixed size must match the fields written here and in sourceAndMask(), or the offsets
    // miss the bitmaps.
    sourceAndMask(w, 8 + 120, dib, headerSize, mask, maskHeaderSize);
    return record(78, w);
}

EmfWriter &EmfWriter::plgBlt(const QPolygon &corners, QSize source, const QByteArray &dib, int headerSize,
                             const QByteArray &mask, int maskHeaderSize)
{
    ByteWriter w;
    w.zeros(16);
    // Exactly three corners are expected: the 132 bytes counted below include 24 for them.
    for (const QPoint &p : corners)
        w.i32(p.x()).i32(p.y());
    w.i32(0).i32(0).i32(source.width()).i32(source.height());
    sourceAndMask(w, 8 + 132, dib, headerSize, mask, maskHeaderSize);
    return record(79, w);
}

EmfWriter &EmfWriter::gradientFill(std::uint32_t mode, const QList<GradientVertex> &vertices,
                                   const QList<QList<int>> &shapes)
{
    ByteWriter w;
    w.zeros(16).u32(std::uint32_t(vertices.size())).u32(std::uint32_t(shapes.size())).u32(mode);
    // Each colour channel is 16 bits wide with the value in the high byte, so 255 is stored as
    // 0xFF00.
    for (const GradientVertex &v : vertices)
        w.i32(v.at.x())
            .i32(v.at.y())
            .u16(qRed(v.colour) << 8)
            .u16(qGreen(v.colour) << 8)
            .u16(qBlue(v.colour) << 8)
            .u16(0);
    // The shapes hold indices into the vertices: three for each triangle, two for each rectangle,
    // in keeping with the mode.
    for (const QList<int> &shape : shapes)
        for (const int index : shape)
            w.u32(std::uint32_t(index));
    return record(118, w);
}

namespace {

// RegionData: its header, then the rectangles.
QByteArray regionData(const QList<QRect> &rects)
{
    ByteWriter w;
    // Header size, kind, number of rectangles and their bytes at 16 each, then the bounds.
    w.u32(32).u32(1).u32(std::uint32_t(rects.size())).u32(std::uint32_t(rects.size() * 16)).zeros(16);
    // QRect's right() and bottom() name the last pixel inside, while the stored edges lie one past
    // it: a 10 × 10 rectangle at the origin is stored as 0, 0, 10, 10.
    for (const QRect &r : rects)
        w.i32(r.left()).i32(r.top()).i32(r.right() + 1).i32(r.bottom() + 1);
    return w;
}

} // namespace

EmfWriter &EmfWriter::fillRegion(int brush, const QList<QRect> &rects)
{
    const QByteArray region = regionData(rects);
    // The region's size comes before the brush and counts the 32-byte header as well as the
    // rectangles.
    return record(71, ByteWriter().zeros(16).u32(std::uint32_t(region.size())).u32(std::uint32_t(brush)).raw(region));
}

EmfWriter &EmfWriter::frameRegion(int brush, const QList<QRect> &rects, int width, int height)
{
    const QByteArray region = regionData(rects);
    return record(72, ByteWriter()
                          .zeros(16)
                          .u32(std::uint32_t(region.size()))
                          .u32(std::uint32_t(brush))
                          .i32(width)
                          .i32(height)
                          .raw(region));
}

// Takes no brush index, unlike fillRegion(), as this record paints with the brush currently
// selected.
EmfWriter &EmfWriter::paintRegion(const QList<QRect> &rects)
{
    const QByteArray region = regionData(rects);
    return record(74, ByteWriter().zeros(16).u32(std::uint32_t(region.size())).raw(region));
}

EmfWriter &EmfWriter::polyDraw(const QPolygon &points, const QList<int> &kinds)
{
    ByteWriter w;
    w.zeros(16).u32(std::uint32_t(points.size()));
    for (const QPoint &p : points)
        w.i32(p.x()).i32(p.y());
    // One byte for each point, in the same order, so both lists should have the same length.
    for (const int kind : kinds)
        w.u8(kind);
    while (w.bytes().size() % 4)
        w.u8(0);
    return record(56, w);
}

QByteArray EmfWriter::bytes() const
{
    const int headerSize = m_shortHeader ? 88 : 108;
    // The total is needed before anything is written, because the header states the size of the
    // whole file; 20 is the closing record.
    qsizetype total = headerSize + 20;
    for (const QByteArray &r : m_records)
        total += r.size();
    ByteWriter w;
    w.u32(1).u32(std::uint32_t(headerSize));
    w.i32(0).i32(0).i32(95).i32(95);
    // The edges are built from position and size, since QRect's right() would come out one less.
    w.i32(m_frame.left())
        .i32(m_frame.top())
        .i32(m_frame.left() + m_frame.width())
        .i32(m_frame.top() + m_frame.height());
    // The record count includes the header and the closing record, hence the 2.
    w.u32(0x464D4520).u32(0x10000).u32(std::uint32_t(total)).u32(std::uint32_t(m_records.size() + 2));
    w.u16(m_handles).u16(0).u32(0).u32(0).u32(0);
    // A reference device of 960 × 960 pixels on 254 × 254 mm: 96 pixels to the inch.
    w.i32(960).i32(960).i32(254).i32(254);
    // These five fields are the 20 bytes by which the long header exceeds the short one.
    if (!m_shortHeader)
        w.u32(0).u32(0).u32(0).i32(m_micrometres.width()).i32(m_micrometres.height());
    for (const QByteArray &r : m_records)
        w.raw(r);
    // The closing record has no palette and repeats its own size, 20, in its last field.
    w.u32(14).u32(20).u32(0).u32(0).u32(20);
    return w;
}

// Gives the offset of each stored record, then of the closing record, then the end of the file.
// With the long header and one record of 16 bytes the result is 108, 124, 144. The sizes used here
// must stay in step with bytes().
QList<qsizetype> EmfWriter::boundaries() const
{
    QList<qsizetype> result;
    qsizetype at = m_shortHeader ? 88 : 108;
    for (const QByteArray &r : m_records) {
        result.append(at);
        at += r.size();
    }
    result.append(at);
    result.append(at + 20);
    return result;
}
