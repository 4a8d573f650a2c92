// SPDX-License-Identifier: GPL-3.0-or-later
#include "dib.h"

#include "caps.h"
#include "gdinumbers.h"
#include "recordreader.h"

#include <QList>

#include <algorithm>
#include <bit>

namespace metafile {
namespace {

// Turns a Windows device-independent bitmap, given as header and pixel bits, into a 32-bit QImage.
// The three public functions go through readHeader() first, so they refuse the same headers.
// decodeDib() then reads the colour table, weighs the claimed size against the bytes there are,
// and fills the image through decodeRle() or row by row, with fromMask() spreading 16- and 32-bit
// pixels into channels. Pixels the data does not reach stay transparent.
struct DibHeader {
    std::uint32_t headerSize = 0;
    qint64 width = 0;
    qint64 height = 0; // negative: top row first
    int bitCount = 0;
    std::uint32_t compression = gdi::BI_RGB;
    std::uint32_t coloursUsed = 0;
    std::uint32_t masks[3] = {0, 0, 0};
    bool core = false;
    qint64 tableEntries = 0;
    qint64 tableSize = 0; // bytes after the header, masks included
};

bool readHeader(QByteArrayView data, bool paletteIndices, DibHeader &h)
{
    RecordReader r(data);
    h.headerSize = r.u32();
    if (!r.ok())
        return false;
    // The 12-byte core header has unsigned 16-bit sizes and no compression field, so it is always
    // bottom-up and uncompressed, and its colour entries take three bytes instead of four.
    if (h.headerSize == 12) {
        h.core = true;
        h.width = r.u16();
        h.height = r.u16();
        r.u16();
        h.bitCount = r.u16();
    } else if (h.headerSize >= 40 && h.headerSize <= 1024) {
        h.width = r.i32();
        h.height = r.i32();
        r.u16();
        h.bitCount = r.u16();
        h.compression = r.u32();
        r.skip(12);
        h.coloursUsed = r.u32();
        r.u32();
        // Headers this long carry the masks inside themselves, so they are not counted again in
        // the table size below.
        if (h.headerSize >= 52)
            for (auto &mask : h.masks)
                mask = r.u32();
    } else {
        return false;
    }
    if (!r.ok() || h.width <= 0 || h.height == 0)
        return false;
    // Held in 64 bits, so that negating the lowest 32-bit height cannot overflow.
    const qint64 rows = h.height < 0 ? -h.height : h.height;
    // Both sides can pass while the product fails: 4096 by 4096 is exactly the limit, 16384 by
    // 16384 is far over it.
    if (h.width > kMaxSide || rows > kMaxSide || h.width * rows > kMaxBitmapPixels)
        return false;
    switch (h.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    default: return false;
    }
    if ((h.compression == gdi::BI_RLE8 && h.bitCount != 8) || (h.compression == gdi::BI_RLE4 && h.bitCount != 4)
        || (h.compression == gdi::BI_BITFIELDS && h.bitCount != 16 && h.bitCount != 32)
        || h.compression > gdi::BI_BITFIELDS)
        return false;

    qint64 masksSize = 0;
    // With a 40-byte header the three masks follow it, and the reader stands right there after the
    // fields above. Their 12 bytes count as part of the table.
    if (h.compression == gdi::BI_BITFIELDS && h.headerSize == 40) {
        masksSize = 12;
        for (auto &mask : h.masks)
            mask = r.u32();
        if (!r.ok())
            return false;
    }
    if (h.bitCount <= 8)
        h.tableEntries = h.coloursUsed ? qMin<qint64>(h.coloursUsed, 1 << h.bitCount) : (1 << h.bitCount);
    // The size counts the colours the file lists, even those not used: an 8-bit bitmap listing 300
    // keeps 256 entries but skips 1200 bytes. A list in a bitmap of more than 8 bits is skipped as
    // well, so that the pixel bits are found after it.
    const qint64 listed = h.bitCount <= 8 && h.coloursUsed == 0 ? h.tableEntries : qint64(h.coloursUsed);
    const int entrySize = paletteIndices ? 2 : (h.core ? 3 : 4);
    h.tableSize = masksSize + listed * entrySize;
    return true;
}

// Takes each channel out by its mask and scales it to 0..255, rounding down: in a 5-bit channel 31
// gives 255 and 16 gives 131. A channel with no mask is 0, and the result is opaque.
QRgb fromMask(std::uint32_t value, const std::uint32_t masks[3])
{
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        const std::uint32_t mask = masks[i];
        if (!mask) {
            channel[i] = 0;
            continue;
        }
        const int shift = std::countr_zero(mask);
        const std::uint32_t width = std::uint32_t(std::popcount(mask >> shift));
        // Shifting a 32-bit value by 32 is undefined, so a full mask has its own case.
        const std::uint32_t max = width >= 32 ? 0xFFFFFFFFu : ((1u << width) - 1);
        const std::uint64_t v = (value & mask) >> shift;
        // The product is taken in 64 bits, since a wide channel times 255 would not fit 32.
        channel[i] = int(v * 255 / max);
    }
    return qRgb(channel[0], channel[1], channel[2]);
}

void decodeRle(QImage &image, QByteArrayView bits, int bitCount, const QList<QRgb> &table)
{
    const qint64 width = image.width();
    const qint64 height = image.height();
    // The stream may name colours the table does not have; they draw black.
    auto colour = [&](int index) { return index < table.size() ? table[index] : qRgb(0, 0, 0); };
    // The stream goes bottom row first; rows past the top are not there to paint.
    qint64 x = 0, row = 0;
    auto line = [&]() { return reinterpret_cast<QRgb *>(image.scanLine(int(height - 1 - row))); };
    QRgb *out = height > 0 ? line() : nullptr;
    qsizetype i = 0;
    while (i + 1 < bits.size() && row < height) {
        const int count = std::uint8_t(bits[i]);
        const int value = std::uint8_t(bits[i + 1]);
        i += 2;
        if (count > 0) {
            // Painting stops at the right edge, but x still moves by the whole count. It can thus
            // lie past the edge, where end is less than x, until an end of line resets it.
            const qint64 end = std::min(width, x + count);
            if (bitCount == 8) {
                if (x < end)
                    std::fill(out + x, out + end, colour(value));
            } else {
                const QRgb high = colour(value >> 4), low = colour(value & 0x0F);
                for (qint64 k = 0; x + k < end; ++k)
                    out[x + k] = k % 2 ? low : high;
            }
            x += count;
            continue;
        }
        if (value == 0 || value == 2) { // end of line, or a jump
            qint64 down = 1;
            if (value == 2) {
                if (i + 1 >= bits.size())
                    return;
                x += std::uint8_t(bits[i]);
                down = std::uint8_t(bits[i + 1]);
                i += 2;
            } else {
                x = 0;
            }
            row += down;
            // A jump may stay on its row, which needs no new pointer, or pass the top row, for
            // which there is no scan line to take.
            if (down > 0 && row < height)
                out = line();
        } else if (value == 1) {
            return;
        } else {
            const qsizetype bytes = bitCount == 8 ? value : (value + 1) / 2;
            // Checked without the padding, so a last run that lacks only its pad byte is still
            // drawn.
            if (i + bytes > bits.size())
                return;
            for (int k = 0; k < value; ++k) {
                const int byte = std::uint8_t(bits[i + (bitCount == 8 ? k : k / 2)]);
                if (x + k < width)
                    out[x + k] = colour(bitCount == 8 ? byte : (k % 2 ? byte & 0x0F : byte >> 4));
            }
            x += value;
            // Five 4-bit pixels take 3 bytes and skip 4.
            i += (bytes + 1) & ~qsizetype(1); // runs are padded to whole words
        }
    }
}

} // namespace

// An accepted header has at least one pixel, so 0 means only that it was refused.
qint64 dibPixelCount(QByteArrayView header, bool usesPaletteIndices)
{
    DibHeader h;
    if (!readHeader(header, usesPaletteIndices, h))
        return 0;
    return h.width * (h.height < 0 ? -h.height : h.height);
}

qsizetype dibHeaderAndTableSize(QByteArrayView packed, bool usesPaletteIndices)
{
    DibHeader h;
    if (!readHeader(packed, usesPaletteIndices, h))
        return 0;
    const qint64 size = qint64(h.headerSize) + h.tableSize;
    // A table running past the data gives 0, so a caller can use the result as the offset of the
    // pixel bits.
    return size <= packed.size() ? qsizetype(size) : 0;
}

QImage decodeDib(QByteArrayView header, QByteArrayView bits, bool usesPaletteIndices, bool keepAlpha)
{
    DibHeader h;
    if (!readHeader(header, usesPaletteIndices, h))
        return {};

    QList<QRgb> table;
    RecordReader r(header);
    r.seek(h.headerSize + (h.compression == gdi::BI_BITFIELDS && h.headerSize == 40 ? 12 : 0));
    for (qint64 i = 0; i < h.tableEntries; ++i) {
        if (usesPaletteIndices) {
            const int index = r.u16();
            // The entry is an index into a palette this function is not given, so its low byte
            // stands in as a grey level.
            table.append(qRgb(index & 0xFF, index & 0xFF, index & 0xFF));
            continue;
        }
        const int blue = r.u8(), green = r.u8(), red = r.u8();
        if (!h.core)
            r.u8();
        table.append(qRgb(red, green, blue));
    }
    if (!r.ok())
        table.resize(0); // a short table: the missing colours draw black

    const bool topDown = h.height < 0;
    const int width = int(h.width);
    const int height = int(topDown ? -h.height : h.height);
    // A compressed stream can claim a huge bitmap in a few bytes; what it may cover is
    // bounded by what one byte pair of it can paint.
    if ((h.compression == gdi::BI_RLE8 || h.compression == gdi::BI_RLE4)
        && qint64(width) * height > bits.size() * 1024 + (1 << 20))
        return {};
    // Nor is a large bitmap made for a few rows of data: its height must be mostly there.
    const qint64 stride = (qint64(width) * h.bitCount + 31) / 32 * 4;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 16. Only whole rows are counted, which
    // keeps the row loop inside the data.
    const qint64 rows = qMin<qint64>(height, bits.size() / stride);
    const bool compressed = h.compression == gdi::BI_RLE8 || h.compression == gdi::BI_RLE4;
    // Over 1048576 pixels, a sixteenth of the rows must be there: 4096 by 4096 needs 256.
    if (!compressed && (rows == 0 || (rows * 16 < height && qint64(width) * height > (1 << 20))))
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);

    if (h.compression == gdi::BI_RLE8 || h.compression == gdi::BI_RLE4) {
        decodeRle(image, bits, h.bitCount, table);
        // The decoder fills from the bottom row up, so a top-down bitmap is turned over
        // afterwards.
        return topDown ? image.mirrored(false, true) : image;
    }

    std::uint32_t masks[3] = {h.masks[0], h.masks[1], h.masks[2]};
    // Without masks of its own a 16-bit pixel has 5 bits a channel, and a 32-bit one has 8. Masks
    // a longer header may hold are ignored here.
    if (h.compression != gdi::BI_BITFIELDS) {
        if (h.bitCount == 16) {
            masks[0] = 0x7C00;
            masks[1] = 0x03E0;
            masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000;
            masks[1] = 0x00FF00;
            masks[2] = 0x0000FF;
        }
    }
    for (qint64 y = 0; y < rows; ++y) {
        const auto *src = reinterpret_cast<const std::uint8_t *>(bits.data() + y * stride);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(topDown ? int(y) : height - 1 - int(y)));
        for (int x = 0; x < width; ++x) {
            switch (h.bitCount) {
            case 1:
            case 4:
            case 8: {
                const int perByte = 8 / h.bitCount;
                const int byte = src[x / perByte];
                // The leftmost pixel is in the highest bits: at 4 bits, x = 3 reads byte 1 with
                // shift 0, its low half.
                const int shift = 8 - h.bitCount * (x % perByte + 1);
                const int index = (byte >> shift) & ((1 << h.bitCount) - 1);
                out[x] = index < table.size() ? table[index] : qRgb(0, 0, 0);
                break;
            }
            case 16: out[x] = fromMask(src[2 * x] | (src[2 * x + 1] << 8), masks); break;
            case 24: out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            case 32: {
                const std::uint32_t v =
                    src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16) | (std::uint32_t(src[4 * x + 3]) << 24);
                // The top byte is taken as alpha only if no colour mask reaches into it; the
                // opaque alpha from fromMask() is cleared first to make room.
                out[x] = keepAlpha && !((masks[0] | masks[1] | masks[2]) & 0xFF000000u)
                             ? (fromMask(v, masks) & 0x00FFFFFFu) | (v & 0xFF000000u)
                             : fromMask(v, masks);
                break;
            }
            }
        }
    }
    return image;
}

} // namespace metafile
