// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/bytewriter.h"

// Builds bitmaps in memory as the bytes a metafile record carries. packedDib() puts dibHeader()'s
// output before its rows, while alphaDib() writes its own header because it may need colour masks.
// Both store rows from the bottom up, as a positive height requires.
QByteArray dibHeader(int width, int height, int bitCount, int compression, const QList<QRgb> &table)
{
    ByteWriter w;
    w.u32(40).i32(width).i32(height).u16(1).u16(bitCount).u32(std::uint32_t(compression));
    // 3780 pixels to the metre is about 96 to the inch.
    w.u32(0).u32(3780).u32(3780).u32(std::uint32_t(table.size())).u32(0);
    for (const QRgb c : table)
        w.u8(qBlue(c)).u8(qGreen(c)).u8(qRed(c)).u8(0);
    return w;
}

QByteArray packedDib(const QImage &source, int bitCount)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> table;
    // The image may hold at most 2 to the power bitCount different colours, so that each index
    // fits its bits.
    if (bitCount <= 8) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (!table.contains(image.pixel(x, y)))
                    table.append(image.pixel(x, y));
    }
    ByteWriter w;
    w.raw(dibHeader(image.width(), image.height(), bitCount, 0, table));
    // Rows are rounded up to whole 32-bit units: 2 pixels of 24 bits are 48 bits, which gives 8
    // bytes.
    const int stride = (image.width() * bitCount + 31) / 32 * 4;
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (bitCount <= 8) {
                const int index = int(table.indexOf(c));
                const int perByte = 8 / bitCount;
                // The leftmost pixel takes the highest bits: at 4 bits, x 0 shifts by 4 and x 1 by
                // 0.
                const int shift = 8 - bitCount * (x % perByte + 1);
                row[x / perByte] = char(std::uint8_t(row[x / perByte]) | (index << shift));
            } else {
                const int size = bitCount / 8;
                row[x * size] = char(qBlue(c));
                row[x * size + 1] = char(qGreen(c));
                row[x * size + 2] = char(qRed(c));
            }
        }
        w.raw(row);
    }
    return w;
}

QByteArray alphaDib(int width, int height, const QList<QRgb> &pixels, bool bitFields)
{
    ByteWriter w;
    w.u32(40).i32(width).i32(height).u16(1).u16(32).u32(bitFields ? 3 : 0).u32(std::uint32_t(width * height * 4));
    w.u32(3780).u32(3780).u32(0).u32(0);
    // The masks for red, green and blue stand between header and pixels, so the pixels start at
    // byte 52 instead of 40.
    if (bitFields)
        w.u32(0xFF0000).u32(0xFF00).u32(0xFF);
    for (int y = height - 1; y >= 0; --y) // bottom row first
        for (int x = 0; x < width; ++x) {
            // A pixel missing from the list reads as 0, fully transparent.
            const QRgb p = pixels.value(y * width + x);
            w.u8(qBlue(p)).u8(qGreen(p)).u8(qRed(p)).u8(qAlpha(p));
        }
    return w;
}

QImage fourColours()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(0, 1, qRgb(0, 0, 255));
    image.setPixel(1, 1, qRgb(255, 255, 255));
    return image;
}
