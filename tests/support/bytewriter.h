// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

#include <cstdint>
#include <cstring>

// Little-endian bytes, built field by field, for the metafiles and bitmaps the tests write.
class ByteWriter
{
public:
    ByteWriter &u8(int v)
    {
        m_data.append(char(v & 0xFF));
        return *this;
    }
    ByteWriter &u16(int v) { return u8(v).u8(v >> 8); }
    ByteWriter &u32(std::uint32_t v) { return u16(int(v & 0xFFFF)).u16(int(v >> 16)); }
    ByteWriter &i32(std::int32_t v) { return u32(std::uint32_t(v)); }
    ByteWriter &f32(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(bits);
    }
    // A COLORREF: red, green, blue and a zero byte.
    ByteWriter &colour(QRgb c) { return u8(qRed(c)).u8(qGreen(c)).u8(qBlue(c)).u8(0); }
    ByteWriter &raw(const QByteArray &bytes)
    {
        m_data.append(bytes);
        return *this;
    }
    ByteWriter &zeros(int count)
    {
        m_data.append(QByteArray(count, '\0'));
        return *this;
    }

    const QByteArray &bytes() const { return m_data; }
    operator QByteArray() const { return m_data; }

private:
    QByteArray m_data;
};

// Overwrites four bytes of data, little-endian, as damage to a file's field.
inline void patchU32(QByteArray &data, qsizetype at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        data[at + i] = char((value >> (8 * i)) & 0xFF);
}

// A BITMAPINFOHEADER with its colour table; height < 0 stores the top row first.
QByteArray dibHeader(int width, int height, int bitCount, int compression, const QList<QRgb> &table);

// 2 × 2: red, green on top; blue, white below.
QImage fourColours();

// The image as a packed DIB (header, colour table, bits) of 1, 4, 8, 24 or 32 bits, bottom
// row first. For up to 8 bits the image's colours become the table, in order of first use.
QByteArray packedDib(const QImage &image, int bitCount);

// A packed DIB of 32 bits whose fourth byte is each pixel's alpha, as AlphaBlend's sources
// carry it: the pixels, top row first, as they are stored (colours premultiplied by their
// alpha), with bit fields (as Office writes its icons) or plain.
QByteArray alphaDib(int width, int height, const QList<QRgb> &pixels, bool bitFields);
