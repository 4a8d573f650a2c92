// SPDX-License-Identifier: GPL-3.0-or-later
// Images: a bitmap of pixels or in a compressed format, or a metafile drawn as a picture.
#include "pictures/metafile/emfplusobjects.h"

#include "pictures/metafile/caps.h"
#include "pictures/metafile/emfplusnumbers.h"

#include <QBuffer>
#include <QImageReader>

namespace metafile {
namespace {

// Decodes an image object into a premultiplied QImage paired with its size in its own units.
// EmfPlusObjects::image tells a metafile from a bitmap: metafiles go to the caller's embedded
// callback, raw pixels to pixelImage, and other bitmap data to QImageReader. Both bitmap paths
// check the dimensions against the caps and the caller's budget before pixels are decoded.
// Failures come back as a null image, which callers have to test for.
QImage pixelImage(RecordReader &r, std::int32_t width, std::int32_t height, std::int32_t stride, std::uint32_t format)
{
    QList<QRgb> palette;
    if (format & emfplus::PixelFormatIndexed) { // indexed: the palette comes first
        r.u32();
        const qint64 count = r.u32();
        // An index has at most 8 bits, so more than 256 entries can't be addressed and the image
        // is refused.
        if (count > 256 || !r.ok())
            return {};
        for (qint64 i = 0; i < count; ++i) {
            const std::uint32_t c = r.u32();
            palette.append(QRgb(c));
        }
    }
    const int bits = emfplus::pixelFormatBits(format);
    // A row must hold all its pixels and every row must still be in the record, which keeps the
    // indexing below within the data. Ten pixels of 24 bits need 240 bits, so a stride of 32
    // bytes, 256 bits, passes. The 64-bit products can't overflow.
    if (stride <= 0 || qint64(stride) * 8 < qint64(width) * bits || qint64(stride) * height > r.remaining())
        return {};
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        const QByteArrayView row = r.bytes(stride);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *in = reinterpret_cast<const std::uint8_t *>(row.data());
        for (int x = 0; x < width; ++x) {
            switch (bits) {
            case 32: {
                // Bytes come blue, green, red, alpha. The last is made unsigned before the shift,
                // since it reaches the top bit of an int.
                const QRgb c =
                    QRgb(in[4 * x] | in[4 * x + 1] << 8 | in[4 * x + 2] << 16 | std::uint32_t(in[4 * x + 3]) << 24);
                if (format == emfplus::PixelFormat32bppRGB) // no alpha in the fourth byte
                    out[x] = c | 0xFF000000u;
                else if (format == emfplus::PixelFormat32bppPARGB) // premultiplied
                    out[x] = qUnpremultiply(c);
                else
                    out[x] = c;
                break;
            }
            case 24: out[x] = qRgb(in[3 * x + 2], in[3 * x + 1], in[3 * x]); break;
            case 16: {
                const int v = in[2 * x] | in[2 * x + 1] << 8;
                // Five and six bit channels are stretched to 0 to 255: 31 gives 255 and 16 gives
                // 131. Any other 16-bit format is read as 5-5-5 with its top bit ignored.
                out[x] = format == emfplus::PixelFormat16bppRGB565
                             ? qRgb((v >> 11) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31)
                             : qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            case 8:
            case 4:
            case 1: {
                const qint64 bit = qint64(x) * bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12:
                // byte 1, shift 0, so the low half of that byte.
                const int index = (in[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
                // An index past the palette becomes a fully transparent pixel.
                out[x] = index < palette.size() ? palette[index] : 0;
                break;
            }
            default: return {};
            }
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

PlusImage EmfPlusObjects::image(RecordReader &r, const Decoding &decoding)
{
    r.u32(); // version
    const std::uint32_t type = r.u32();
    if (type == emfplus::MetafileImage) { // a metafile: its kind, its size, its bytes
        const std::uint32_t kind = r.u32();
        const qint64 size = r.u32();
        // A size larger than what is left is cut to it, so a shortened metafile is still tried.
        const QByteArrayView bytes = r.bytes(std::min<qint64>(size, r.remaining()));
        if (!r.ok() || !decoding.embedded)
            return {};
        // GDI+ pads the 22 bytes of a placeable header to 24.
        RecordReader header(bytes);
        header.skip(22);
        // Unpadded, the word at 22 would be the type, 1 or 2, and fail the test for 0. A header
        // that reads well also proves 28 bytes are there, enough for both cuts below.
        const std::uint16_t pad = header.u16(), wmfType = header.u16(), headerWords = header.u16();
        if (kind == emfplus::WmfPlaceable && header.ok() && pad == 0 && (wmfType == 1 || wmfType == 2)
            && headerWords == 9) {
            QByteArray joined = bytes.first(22).toByteArray();
            joined.append(bytes.sliced(24));
            return decoding.embedded(joined);
        }
        return decoding.embedded(bytes);
    }
    if (type != emfplus::BitmapImage)
        return {};
    const std::int32_t width = r.i32(), height = r.i32(), stride = r.i32();
    const std::uint32_t format = r.u32();
    const std::uint32_t kind = r.u32();
    if (!r.ok())
        return {};
    if (kind == emfplus::PixelData) {
        // The caps are tested first, so an outsized image takes nothing from the budget.
        if (!fitsCaps(width, height) || !decoding.afford(qint64(width) * height))
            return {};
        const QImage pixels = pixelImage(r, width, height, stride, format);
        return {pixels, QSizeF(pixels.size())};
    }
    // A compressed bitmap: PNG, JPEG, GIF and the like, read by Qt after its size is known.
    QByteArray bytes = r.bytes(r.remaining()).toByteArray();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asking for the size comes before the full decode, so the budget is charged first; a format
    // that can't report its size is refused.
    const QSize size = reader.size();
    if (!size.isValid() || !fitsCaps(size.width(), size.height())
        || !decoding.afford(qint64(size.width()) * size.height()))
        return {};
    QImage decoded;
    if (!reader.read(&decoded))
        return {};
    return {decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied), QSizeF(decoded.size())};
}

} // namespace metafile
