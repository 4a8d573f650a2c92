// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/bytewriter.h"

#include <QByteArray>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>

#include <initializer_list>

// Writes an enhanced metafile record by record. Its reference device has 96 pixels to the
// inch, so with the default frame of one inch square the picture is 96 × 96 and one
// logical unit in the default map mode is one picture pixel.
class EmfWriter
{
public:
    explicit EmfWriter(QRect frame = {0, 0, 2540, 2540}, int handles = 16)
        : m_frame(frame)
        , m_handles(handles)
    {}

    // Leave out the header's micrometre extension, as older writers did.
    EmfWriter &shortHeader()
    {
        m_shortHeader = true;
        return *this;
    }
    // The reference device's size in micrometres, as the extension gives it (254000 square).
    EmfWriter &micrometres(int width, int height)
    {
        m_micrometres = {width, height};
        return *this;
    }

    EmfWriter &record(std::uint32_t type, const QByteArray &params);
    // A record whose parameters are all 32-bit integers.
    EmfWriter &ints(std::uint32_t type, std::initializer_list<std::int32_t> values);

    EmfWriter &pen(int index, int style, int width, QRgb colour);
    EmfWriter &brush(int index, int style, QRgb colour, int hatch = 0);
    EmfWriter &font(int index, int height, const QString &face, int charset = 1);
    EmfWriter &select(std::uint32_t index) { return ints(37, {std::int32_t(index)}); }
    EmfWriter &deleteObject(std::uint32_t index) { return ints(40, {std::int32_t(index)}); }
    EmfWriter &rectangle(int left, int top, int right, int bottom) { return ints(43, {left, top, right, bottom}); }
    EmfWriter &ellipse(int left, int top, int right, int bottom) { return ints(42, {left, top, right, bottom}); }
    EmfWriter &moveTo(int x, int y) { return ints(27, {x, y}); }
    EmfWriter &lineTo(int x, int y) { return ints(54, {x, y}); }
    // A poly record of the given type; 16-bit types store the points in 16 bits.
    EmfWriter &poly(std::uint32_t type, const QPolygon &points);
    EmfWriter &polyPoly(std::uint32_t type, const QList<QPolygon> &shapes);
    EmfWriter &textColour(QRgb colour) { return record(24, ByteWriter().colour(colour)); }
    EmfWriter &backColour(QRgb colour) { return record(25, ByteWriter().colour(colour)); }
    EmfWriter &worldTransform(float m11, float m12, float m21, float m22, float dx, float dy);
    EmfWriter &textOutW(int x, int y, const QString &text, const QList<int> &advances = {});
    EmfWriter &textOutA(int x, int y, const QByteArray &text);
    // StretchDIBits of a packed DIB (header and table of headerSize bytes, then the bits).
    EmfWriter &stretchDiBits(QRect dest, QSize source, const QByteArray &dib, int headerSize,
                             std::uint32_t rop = 0x00CC0020);

    // A blit laid out as StretchBlt is (type 77; AlphaBlend 114 and TransparentBlt 116 too),
    // whose raster operation is operation, of a packed DIB.
    EmfWriter &blit(std::uint32_t type, QRect dest, std::uint32_t operation, QRect source, const QByteArray &dib,
                    int headerSize);
    // MaskBlt (dest given as a rectangle) or PlgBlt (dest given as the three corners), of a
    // packed DIB through a packed monochrome mask (empty: none), both with the source's origin.
    EmfWriter &maskBlt(QRect dest, std::uint32_t rop4, const QByteArray &dib, int headerSize, const QByteArray &mask,
                       int maskHeaderSize);
    EmfWriter &plgBlt(const QPolygon &corners, QSize source, const QByteArray &dib, int headerSize,
                      const QByteArray &mask, int maskHeaderSize);

    // GradientFill: its vertices, each a point and a colour, and its rectangles (two
    // vertices) or triangles (three) as indices into them; mode as GDI numbers it.
    struct GradientVertex {
        QPoint at;
        QRgb colour;
    };
    EmfWriter &gradientFill(std::uint32_t mode, const QList<GradientVertex> &vertices, const QList<QList<int>> &shapes);
    // FillRgn with the brush in slot brush, FrameRgn with it in an edge this wide and high,
    // PaintRgn with the selected brush, of a region of rectangles in logical units.
    EmfWriter &fillRegion(int brush, const QList<QRect> &rects);
    EmfWriter &frameRegion(int brush, const QList<QRect> &rects, int width, int height);
    EmfWriter &paintRegion(const QList<QRect> &rects);
    // PolyDraw: the points, and what each does (PT_MOVETO 6, PT_LINETO 2, PT_BEZIERTO 4,
    // with PT_CLOSEFIGURE 1 added to close the figure after it).
    EmfWriter &polyDraw(const QPolygon &points, const QList<int> &kinds);

    QByteArray bytes() const;
    // Where each record starts in bytes(), and where the file ends.
    QList<qsizetype> boundaries() const;

private:
    QRect m_frame;
    int m_handles;
    bool m_shortHeader = false;
    QSize m_micrometres{254000, 254000};
    QList<QByteArray> m_records;
};
