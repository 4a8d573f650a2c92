// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/dib.h"

#include "pictures/metafile/gdinumbers.h"
#include "pictures/metafile/recordreader.h"

#include <QList>

#include <algorithm>
#include <bit>
#include <climits>

namespace metafile {
namespace {

// The header sizes of Windows' own kinds; any other size from 16 to 64 bytes is an OS/2 2.x
// header, whose fields past its end count as zero.
constexpr std::uint32_t CoreHeaderSize = 12;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t V2HeaderSize = 52; // with the colour masks
constexpr std::uint32_t V3HeaderSize = 56; // with the alpha mask too
constexpr std::uint32_t LargestOs2HeaderSize = 64;
constexpr std::uint32_t LargestHeaderSize = 1024;

struct DibHeader {
    std::uint32_t headerSize = 0;
    qint64 width = 0;
    qint64 height = 0; // negative: top row first
    int bitCount = 0;
    std::uint32_t compression = gdi::BI_RGB;
    std::uint32_t coloursUsed = 0;
    std::uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    bool core = false;
    qint64 tableEntries = 0;
    qint64 tableOffset = 0; // where the colour table starts, after any masks that follow the header
    qint64 tableSize = 0;   // bytes after the header, masks included
    int entrySize = 4;

    qint64 rows() const { return height < 0 ? -height : height; }
    bool topDown() const { return height < 0; }
    bool runLength() const { return compression == gdi::BI_RLE8 || compression == gdi::BI_RLE4; }
    bool bitFields() const { return compression == gdi::BI_BITFIELDS || compression == gdi::BI_ALPHABITFIELDS; }
};

bool isOs2Size(std::uint32_t size)
{
    return size >= 16 && size <= LargestOs2HeaderSize && size != InfoHeaderSize && size != V2HeaderSize
           && size != V3HeaderSize;
}

// The kind a bit count and compression make, where it is one we draw: Whole.
DibOutcome kindOf(int bitCount, std::uint32_t compression, bool os2)
{
    if (os2 && (compression == gdi::BCA_HUFFMAN1D || compression == gdi::BCA_RLE24))
        return DibOutcome::Os2Compression;
    if (!os2 && (compression == gdi::BI_JPEG || compression == gdi::BI_PNG))
        return DibOutcome::JpegOrPng;
    if (!os2 && compression >= gdi::BI_CMYK && compression <= gdi::BI_CMYKRLE4)
        return DibOutcome::Cmyk;
    switch (bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32: break;
    case 64: return DibOutcome::SixtyFourBits;
    default: return DibOutcome::BadBitCount;
    }
    switch (compression) {
    case gdi::BI_RGB: return DibOutcome::Whole;
    case gdi::BI_RLE8: return bitCount == 8 ? DibOutcome::Whole : DibOutcome::BadCompression;
    case gdi::BI_RLE4: return bitCount == 4 ? DibOutcome::Whole : DibOutcome::BadCompression;
    case gdi::BI_BITFIELDS:
    case gdi::BI_ALPHABITFIELDS:
        return !os2 && (bitCount == 16 || bitCount == 32) ? DibOutcome::Whole : DibOutcome::BadCompression;
    default: return DibOutcome::BadCompression;
    }
}

DibOutcome readHeader(QByteArrayView data, bool paletteIndices, DibHeader &h)
{
    RecordReader r(data);
    h.headerSize = r.u32();
    if (!r.ok())
        return DibOutcome::BadHeaderSize;
    const bool os2 = isOs2Size(h.headerSize);
    if (h.headerSize == CoreHeaderSize) {
        h.core = true;
        h.width = r.u16();
        h.height = r.u16();
        r.u16();
        h.bitCount = r.u16();
    } else if (os2 || (h.headerSize >= InfoHeaderSize && h.headerSize <= LargestHeaderSize)) {
        // The fields a short OS/2 header leaves out are zero.
        const qsizetype known = qsizetype(os2 ? h.headerSize : std::min(h.headerSize, V3HeaderSize));
        if (data.size() < known)
            return DibOutcome::BadHeaderSize;
        QByteArray fields(qsizetype(LargestOs2HeaderSize), '\0');
        std::copy_n(data.data(), known, fields.data());
        RecordReader f(fields);
        f.u32();
        h.width = f.i32();
        h.height = f.i32();
        f.u16();
        h.bitCount = f.u16();
        h.compression = f.u32();
        f.skip(12);
        h.coloursUsed = f.u32();
        f.u32();
        if (!os2 && h.headerSize >= V2HeaderSize)
            for (int i = 0; i < (h.headerSize >= V3HeaderSize ? 4 : 3); ++i)
                h.masks[i] = f.u32();
    } else {
        return DibOutcome::BadHeaderSize;
    }
    if (!r.ok())
        return DibOutcome::BadHeaderSize;
    if (h.width <= 0 || h.height == 0 || h.height == INT_MIN)
        return DibOutcome::BadSize;
    if (const DibOutcome kind = kindOf(h.bitCount, h.compression, os2); kind != DibOutcome::Whole)
        return kind;

    // Masks after a header too short to hold them: three, or four with the alpha one.
    qint64 masksSize = 0;
    if (h.bitFields() && h.headerSize < V2HeaderSize) {
        const int count = h.compression == gdi::BI_ALPHABITFIELDS ? 4 : 3;
        masksSize = 4 * count;
        RecordReader m(data);
        m.seek(h.headerSize);
        for (int i = 0; i < count; ++i)
            h.masks[i] = m.u32();
        if (!m.ok())
            return DibOutcome::BadHeaderSize;
    }
    if (h.bitCount <= 8)
        h.tableEntries = h.coloursUsed ? qMin<qint64>(h.coloursUsed, 1 << h.bitCount) : (1 << h.bitCount);
    const qint64 listed = h.bitCount <= 8 && h.coloursUsed == 0 ? h.tableEntries : qint64(h.coloursUsed);
    h.entrySize = paletteIndices ? 2 : (h.core ? 3 : 4);
    h.tableOffset = qint64(h.headerSize) + masksSize;
    h.tableSize = masksSize + listed * h.entrySize;
    return DibOutcome::Whole;
}

bool fits(const DibHeader &h, const DibOptions &options)
{
    return h.width <= options.maxSide && h.rows() <= options.maxSide && h.width * h.rows() <= options.maxPixels;
}

// The entries the table holds, as far as the data reaches: the missing ones draw black.
QList<QRgb> colourTable(QByteArrayView data, const DibHeader &h, bool paletteIndices)
{
    QList<QRgb> table;
    RecordReader r(data);
    r.seek(h.tableOffset);
    const qint64 present = std::min<qint64>(h.tableEntries, r.remaining() / h.entrySize);
    table.reserve(qsizetype(present));
    for (qint64 i = 0; i < present; ++i) {
        if (paletteIndices) {
            const int index = r.u16() & 0xFF;
            table.append(qRgb(index, index, index));
            continue;
        }
        const int blue = r.u8(), green = r.u8(), red = r.u8();
        if (!h.core)
            r.u8();
        table.append(qRgb(red, green, blue));
    }
    return table;
}

// One channel of a packed pixel: where its mask lies, and the value its mask's bits give
// at full strength, so that any width scales to 0…255 with rounding.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t max = 0;

    explicit Channel(std::uint32_t m)
        : mask(m)
        , shift(m ? std::countr_zero(m) : 0)
        , max(m >> shift)
    {}
    int operator()(std::uint32_t value, int absent) const
    {
        if (!mask)
            return absent;
        const std::uint64_t v = (value & mask) >> shift;
        return int((v * 255 + max / 2) / max);
    }
};

// Paints the run-length stream into the rows and columns that show; the stream goes bottom
// row first, unless the bitmap runs from the top. Whether it ended before its end mark or
// its last row.
bool decodeRle(QImage &image, QByteArrayView bits, const DibHeader &h, const QList<QRgb> &table)
{
    const qint64 width = image.width();
    const qint64 rows = h.rows();
    auto colour = [&](int index) { return index < table.size() ? table[index] : qRgb(0, 0, 0); };
    auto line = [&](qint64 row) -> QRgb * {
        const qint64 shown = h.topDown() ? row : rows - 1 - row;
        return shown < image.height() ? reinterpret_cast<QRgb *>(image.scanLine(int(shown))) : nullptr;
    };
    const bool eightBit = h.bitCount == 8;
    qint64 x = 0, row = 0;
    QRgb *out = line(0);
    qsizetype i = 0;
    while (row < rows) {
        if (i + 1 >= bits.size())
            return true;
        const int count = std::uint8_t(bits[i]);
        const int value = std::uint8_t(bits[i + 1]);
        i += 2;
        if (count > 0) {
            const qint64 end = std::min(width, x + count);
            if (out && eightBit) {
                if (x < end)
                    std::fill(out + x, out + end, colour(value));
            } else if (out) {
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
                    return true;
                x += std::uint8_t(bits[i]);
                down = std::uint8_t(bits[i + 1]);
                i += 2;
            } else {
                x = 0;
            }
            row += down;
            if (down > 0 && row < rows)
                out = line(row);
        } else if (value == 1) {
            return false;
        } else {
            const qsizetype bytes = eightBit ? value : (value + 1) / 2;
            if (i + bytes > bits.size())
                return true;
            for (int k = 0; out && k < value && x + k < width; ++k) {
                const int byte = std::uint8_t(bits[i + (eightBit ? k : k / 2)]);
                out[x + k] = colour(eightBit ? byte : (k % 2 ? byte & 0x0F : byte >> 4));
            }
            x += value;
            i += (bytes + 1) & ~qsizetype(1); // runs are padded to whole words
        }
    }
    return false;
}

// Paints the uncompressed rows that show and the data reaches; whether some are missing.
bool decodeRows(QImage &image, QByteArrayView bits, const DibHeader &h, const QList<QRgb> &table,
                const DibOptions &options)
{
    std::uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    if (!h.bitFields()) {
        const bool sixteen = h.bitCount == 16;
        masks[0] = sixteen ? 0x7C00 : 0xFF0000;
        masks[1] = sixteen ? 0x03E0 : 0x00FF00;
        masks[2] = sixteen ? 0x001F : 0x0000FF;
        masks[3] = 0;
    }
    if (options.alpha == DibAlpha::SpareByte && h.bitCount == 32 && masks[3] == 0
        && !((masks[0] | masks[1] | masks[2]) & 0xFF000000u))
        masks[3] = 0xFF000000;
    if (options.alpha == DibAlpha::Opaque)
        masks[3] = 0;
    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    auto packed = [&](std::uint32_t v) { return qRgba(red(v, 0), green(v, 0), blue(v, 0), alpha(v, 255)); };

    const qint64 stride = (h.width * h.bitCount + 31) / 32 * 4;
    const int width = image.width();
    bool missing = false;
    for (int y = 0; y < image.height(); ++y) {
        const qint64 row = (h.topDown() ? y : h.rows() - 1 - y) - options.skippedRows;
        if (row < 0 || (row + 1) * stride > bits.size()) {
            missing = true;
            continue;
        }
        const auto *src = reinterpret_cast<const std::uint8_t *>(bits.data() + row * stride);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (h.bitCount) {
            case 1:
            case 2:
            case 4:
            case 8: {
                const int perByte = 8 / h.bitCount;
                const int byte = src[x / perByte];
                const int shift = 8 - h.bitCount * (x % perByte + 1);
                const int index = (byte >> shift) & ((1 << h.bitCount) - 1);
                out[x] = index < table.size() ? table[index] : qRgb(0, 0, 0);
                break;
            }
            case 16: out[x] = packed(src[2 * x] | (src[2 * x + 1] << 8)); break;
            case 24: out[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
            case 32:
                out[x] = packed(src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16)
                                | (std::uint32_t(src[4 * x + 3]) << 24));
                break;
            }
        }
    }
    return missing;
}

} // namespace

namespace {

QSize sizeOf(const DibHeader &h, DibOutcome read)
{
    // Widths and heights are read from 32 bits at most, and INT_MIN is refused: they fit.
    const bool sized = read != DibOutcome::BadHeaderSize && read != DibOutcome::BadSize;
    return sized ? QSize(int(h.width), int(h.rows())) : QSize();
}

} // namespace

DibLayout dibLayout(QByteArrayView header)
{
    DibHeader h;
    const DibOutcome read = readHeader(header, false, h);
    return {read, sizeOf(h, read), h.topDown(), h.runLength(), (h.width * h.bitCount + 31) / 32 * 4};
}

DecodedDib decodeDib(QByteArrayView header, QByteArrayView bits, const DibOptions &options)
{
    DibHeader h;
    const DibOutcome read = readHeader(header, options.usesPaletteIndices, h);
    const QSize size = sizeOf(h, read);
    if (read != DibOutcome::Whole)
        return {QImage(), read, size};
    if (!fits(h, options))
        return {QImage(), DibOutcome::TooLarge, size};

    const QSize shown = options.visible.isEmpty() ? size : size.boundedTo(options.visible);
    QImage image(shown, QImage::Format_ARGB32);
    if (image.isNull())
        return {QImage(), DibOutcome::NoMemory, size};
    image.fill(Qt::transparent);
    const QList<QRgb> table = colourTable(header, h, options.usesPaletteIndices);
    const bool cut = h.runLength() ? decodeRle(image, bits, h, table) : decodeRows(image, bits, h, table, options);
    return {image, cut ? DibOutcome::CutShort : DibOutcome::Whole, size};
}

QImage decodeDib(QByteArrayView header, QByteArrayView bits, bool usesPaletteIndices, bool keepAlpha)
{
    DibHeader h;
    if (readHeader(header, usesPaletteIndices, h) != DibOutcome::Whole)
        return {};
    // A compressed stream can claim a huge bitmap in a few bytes; what it may cover is
    // bounded by what one byte pair of it can paint.
    const qint64 pixels = h.width * h.rows();
    if (h.runLength() && pixels > bits.size() * 1024 + (1 << 20))
        return {};
    // Nor is a large bitmap made for a few rows of data: its height must be mostly there.
    const qint64 stride = (h.width * h.bitCount + 31) / 32 * 4;
    const qint64 rows = qMin<qint64>(h.rows(), bits.size() / stride);
    if (!h.runLength() && (rows == 0 || (rows * 16 < h.rows() && pixels > (1 << 20))))
        return {};
    DibOptions options;
    options.usesPaletteIndices = usesPaletteIndices;
    options.alpha = keepAlpha ? DibAlpha::SpareByte : DibAlpha::Opaque;
    return decodeDib(header, bits, options).image;
}

qint64 dibPixelCount(QByteArrayView header, bool usesPaletteIndices)
{
    DibHeader h;
    if (readHeader(header, usesPaletteIndices, h) != DibOutcome::Whole || !fits(h, DibOptions()))
        return 0;
    return h.width * h.rows();
}

qsizetype dibHeaderAndTableSize(QByteArrayView packed, bool usesPaletteIndices)
{
    DibHeader h;
    if (readHeader(packed, usesPaletteIndices, h) != DibOutcome::Whole)
        return 0;
    const qint64 size = qint64(h.headerSize) + h.tableSize;
    return size <= packed.size() ? qsizetype(size) : 0;
}

} // namespace metafile
