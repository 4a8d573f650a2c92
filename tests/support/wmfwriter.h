// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/bytewriter.h"

#include <QByteArray>
#include <QList>
#include <QPolygon>
#include <QRect>

#include <initializer_list>
#include <optional>

// Writes a 16-bit metafile record by record, for tests that know what each record draws.
class WmfWriter
{
public:
    explicit WmfWriter(int objects = 16)
        : m_objects(objects)
    {}

    // A placeable header with this box in logical units; without it the file is plain.
    WmfWriter &placeable(QRect box, int unitsPerInch);
    // The placeable header followed by two bytes more, as GDI+ writes it.
    WmfWriter &paddedPlaceable()
    {
        m_paddedPlaceable = true;
        return *this;
    }

    WmfWriter &record(int function, const QByteArray &params);
    // A record whose parameters are all 16-bit words, in the order the file stores them.
    WmfWriter &words(int function, std::initializer_list<int> values);

    WmfWriter &windowOrg(int x, int y) { return words(0x020B, {y, x}); }
    WmfWriter &windowExt(int x, int y) { return words(0x020C, {y, x}); }
    WmfWriter &mapMode(int mode) { return words(0x0103, {mode}); }
    WmfWriter &pen(int style, int width, QRgb colour);
    WmfWriter &brush(int style, QRgb colour, int hatch = 0);
    WmfWriter &font(int height, int charset, const QByteArray &face, int escapement = 0);
    WmfWriter &select(int index) { return words(0x012D, {index}); }
    WmfWriter &deleteObject(int index) { return words(0x01F0, {index}); }
    WmfWriter &rectangle(int left, int top, int right, int bottom) { return words(0x041B, {bottom, right, top, left}); }
    WmfWriter &ellipse(int left, int top, int right, int bottom) { return words(0x0418, {bottom, right, top, left}); }
    WmfWriter &polygon(const QPolygon &points);
    WmfWriter &polyline(const QPolygon &points);
    WmfWriter &textColour(QRgb colour);
    WmfWriter &backColour(QRgb colour);
    WmfWriter &textOut(int x, int y, const QByteArray &text);
    // StretchDIB of a packed DIB onto dest, from the whole bitmap of the given size.
    WmfWriter &stretchDib(QRect dest, QSize source, const QByteArray &dib, std::uint32_t rop = 0x00CC0020);

    // One part of an enhanced metafile carried in a comment (META_ESCAPE, "WMFC"), as GDI's
    // conversion to a WMF writes it: the part's bytes, how many parts there are, how many
    // bytes follow this part and how large the whole is.
    WmfWriter &emfPart(const QByteArray &part, int parts, qsizetype remaining, qsizetype total);
    // The whole of an enhanced metafile in that many parts of about the same size.
    WmfWriter &embeddedEmf(const QByteArray &emf, int parts);

    // Header, records and the closing record.
    QByteArray bytes() const;
    // Where each record starts in bytes(), and where the file ends.
    QList<qsizetype> boundaries() const;

private:
    struct Placeable {
        QRect box;
        int unitsPerInch;
    };
    std::optional<Placeable> m_placeable;
    bool m_paddedPlaceable = false;
    int m_objects;
    QList<QByteArray> m_records;
};
