// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/bytewriter.h"

#include <QByteArray>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

// Writes EMF+ records (GDI+ drawing) record by record, for an enhanced metafile to carry in
// a comment. Colours are ARGB; coordinates are world units, by default reference pixels.
class EmfPlusWriter
{
public:
    EmfPlusWriter &record(int type, int flags, const QByteArray &data);

    EmfPlusWriter &header(bool dual = true)
    {
        return record(0x4001, dual ? 1 : 0, ByteWriter().u32(0xDBC01002).u32(1).u32(96).u32(96));
    }
    EmfPlusWriter &getDc() { return record(0x4004, 0, {}); }
    EmfPlusWriter &endOfFile() { return record(0x4002, 0, {}); }

    // Objects: a brush, pen, path or whole object data given as it is stored.
    EmfPlusWriter &object(int id, int type, const QByteArray &data) { return record(0x4008, (type << 8) | id, data); }
    EmfPlusWriter &solidBrush(int id, QRgb argb) { return object(id, 1, solidBrushData(argb)); }
    EmfPlusWriter &pen(int id, float width, QRgb argb, int lineStyle = 0);
    EmfPlusWriter &path(int id, const QPolygonF &points, bool closed);
    static QByteArray solidBrushData(QRgb argb) { return ByteWriter().u32(0xDBC01002).u32(0).u32(argb); }

    EmfPlusWriter &fillRect(QRgb argb, const QRectF &box);
    EmfPlusWriter &fillPath(int pathId, int brushId)
    {
        return record(0x4014, pathId, ByteWriter().u32(std::uint32_t(brushId)));
    }
    EmfPlusWriter &drawPath(int pathId, int penId)
    {
        return record(0x4015, pathId, ByteWriter().u32(std::uint32_t(penId)));
    }
    EmfPlusWriter &drawLines(int penId, const QPolygonF &points);
    EmfPlusWriter &fillEllipse(QRgb argb, const QRectF &box);

    EmfPlusWriter &worldTransform(const QTransform &t);
    EmfPlusWriter &pageTransform(int unit, float scale) { return record(0x4030, unit, ByteWriter().f32(scale)); }
    EmfPlusWriter &save(int index) { return record(0x4025, 0, ByteWriter().u32(std::uint32_t(index))); }
    EmfPlusWriter &restore(int index) { return record(0x4026, 0, ByteWriter().u32(std::uint32_t(index))); }
    // mode: 0 replace, 1 intersect, 2 union, 3 xor, 4 exclude, 5 complement
    EmfPlusWriter &clipRect(const QRectF &box, int mode);

    // The parameters of an EMR_COMMENT that carries these records.
    QByteArray comment() const;

private:
    ByteWriter m_records;
};
