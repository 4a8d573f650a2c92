// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/emfpluswriter.h"

namespace {

// Encodes EMF+ drawing records. Each method lays out its data and hands it to record(), directly
// or through object(), and comment() finally wraps all that was collected.
ByteWriter &rectF(ByteWriter &w, const QRectF &box)
{
    return w.f32(float(box.x())).f32(float(box.y())).f32(float(box.width())).f32(float(box.height()));
}

} // namespace

EmfPlusWriter &EmfPlusWriter::record(int type, int flags, const QByteArray &data)
{
    // The first size counts the 12 header bytes, the second only the data. Nothing is padded here,
    // so callers pass data in multiples of four bytes.
    m_records.u16(type).u16(flags).u32(std::uint32_t(12 + data.size())).u32(std::uint32_t(data.size())).raw(data);
    return *this;
}

EmfPlusWriter &EmfPlusWriter::pen(int id, float width, QRgb argb, int lineStyle)
{
    ByteWriter w;
    w.u32(0xDBC01002).u32(0);
    // The flag 0x20 announces the line style field, which is written only when the style is not 0.
    w.u32(lineStyle ? 0x20 : 0).u32(0).f32(width); // flags, world units, width
    if (lineStyle)
        w.i32(lineStyle);
    w.raw(solidBrushData(argb));
    return object(id, 2, w);
}

EmfPlusWriter &EmfPlusWriter::path(int id, const QPolygonF &points, bool closed)
{
    ByteWriter w;
    w.u32(0xDBC01002).u32(std::uint32_t(points.size())).u32(0);
    for (const QPointF &p : points)
        w.f32(float(p.x())).f32(float(p.y()));
    // A closed triangle gets 0, 1 and 0x81: start, line, and line that closes the figure.
    for (qsizetype i = 0; i < points.size(); ++i)
        w.u8(i == 0 ? 0 : (i + 1 == points.size() && closed) ? 0x81 : 1);
    while (w.bytes().size() % 4)
        w.u8(0);
    return object(id, 3, w);
}

EmfPlusWriter &EmfPlusWriter::fillRect(QRgb argb, const QRectF &box)
{
    ByteWriter w;
    // The flag 0x8000 below says that this field is a colour and not a brush's id.
    w.u32(argb).u32(1);
    return record(0x400A, 0x8000, rectF(w, box));
}

EmfPlusWriter &EmfPlusWriter::drawLines(int penId, const QPolygonF &points)
{
    ByteWriter w;
    w.u32(std::uint32_t(points.size()));
    for (const QPointF &p : points)
        w.f32(float(p.x())).f32(float(p.y()));
    return record(0x400D, penId, w);
}

EmfPlusWriter &EmfPlusWriter::fillEllipse(QRgb argb, const QRectF &box)
{
    ByteWriter w;
    w.u32(argb);
    return record(0x400E, 0x8000, rectF(w, box));
}

EmfPlusWriter &EmfPlusWriter::worldTransform(const QTransform &t)
{
    return record(0x402A, 0,
                  ByteWriter()
                      .f32(float(t.m11()))
                      .f32(float(t.m12()))
                      .f32(float(t.m21()))
                      .f32(float(t.m22()))
                      .f32(float(t.dx()))
                      .f32(float(t.dy())));
}

EmfPlusWriter &EmfPlusWriter::clipRect(const QRectF &box, int mode)
{
    ByteWriter w;
    // The mode sits in the second byte of the flags: intersect, 1, becomes 0x100.
    return record(0x4032, mode << 8, rectF(w, box));
}

QByteArray EmfPlusWriter::comment() const
{
    // The length counts the four signature bytes as well as the records.
    return ByteWriter().u32(std::uint32_t(4 + m_records.bytes().size())).raw("EMF+").raw(m_records.bytes());
}
