// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/bmpdecoder.h"

#include "pictures/metafile/dib.h"
#include "pictures/metafile/messages.h"
#include "pictures/picturemessages.h"

#include <QtEndian>

#include <algorithm>
#include <utility>

namespace {

using metafile::DibOutcome;

constexpr qint64 FileHeaderSize = 14;
constexpr qint64 BitsOffsetAt = 10;
// The most a header, its masks and a colour table of 256 entries take.
constexpr qint64 LargestHeaderAndTable = 1024 + 16 + 256 * 4;
constexpr qint64 Megabyte = 1024 * 1024;

// Why a bitmap is not shown, by what its decoder found.
constexpr std::pair<DibOutcome, const char16_t *> Reasons[] = {
    {DibOutcome::JpegOrPng, u"в таком рисунке BMP не поддерживается сжатие JPEG и PNG"},
    {DibOutcome::Os2Compression, u"в таком рисунке BMP не поддерживается сжатие OS/2 (Хаффмана или RLE24)"},
    {DibOutcome::Cmyk, u"в таком рисунке BMP не поддерживаются цвета CMYK"},
    {DibOutcome::SixtyFourBits, u"в таком рисунке BMP не поддерживаются 64 бита на точку"},
    {DibOutcome::BadHeaderSize, u"рисунок BMP повреждён: заголовок неполон или неизвестного размера"},
    {DibOutcome::BadSize, u"рисунок BMP повреждён: ширина или высота неверна"},
    {DibOutcome::BadBitCount, u"рисунок BMP повреждён: неверное число бит на точку"},
    {DibOutcome::BadCompression, u"рисунок BMP повреждён: неизвестный способ сжатия"},
};

QString reason(DibOutcome outcome)
{
    for (const auto &[kind, text] : Reasons)
        if (kind == outcome)
            return QString::fromUtf16(text);
    return picturemessages::nothingRead();
}

LoadedPicture failure(const QString &why)
{
    return {QImage(), why};
}

QByteArray readAt(QIODevice &file, qint64 offset, qint64 count)
{
    if (count <= 0 || !file.seek(offset))
        return {};
    return file.read(count);
}

// Painting is fastest from these formats, and the picture is painted on every repaint.
QImage forPainting(QImage image)
{
    bool opaque = true;
    for (int y = 0; y < image.height() && opaque; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        opaque = std::all_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; });
    }
    image.convertTo(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace

LoadedPicture BmpDecoder::decode(QIODevice &file, qint64 readable, QSize visibleSize)
{
    const QByteArray fileHeader = readAt(file, 0, FileHeaderSize);
    if (fileHeader.size() < FileHeaderSize)
        return failure(reason(DibOutcome::BadHeaderSize));
    const qint64 bitsAt = qFromLittleEndian<quint32>(fileHeader.constData() + BitsOffsetAt);
    const QByteArray start =
        readAt(file, FileHeaderSize, std::min(readable, FileHeaderSize + LargestHeaderAndTable) - FileHeaderSize);
    const metafile::DibLayout layout = metafile::dibLayout(start);
    if (layout.outcome != DibOutcome::Whole)
        return failure(reason(layout.outcome));
    // The header and its colour table end where the bits begin.
    const qint64 headerSize = qFromLittleEndian<quint32>(start.constData());
    if (bitsAt < FileHeaderSize + headerSize)
        return failure(QStringLiteral("рисунок BMP повреждён: его точки указаны внутри заголовка"));
    const QByteArrayView header =
        QByteArrayView(start).first(std::min<qsizetype>(start.size(), bitsAt - FileHeaderSize));

    // As when Qt's reader read the whole bitmap: at most the allocation bound of pixels.
    const QSize size = layout.size;
    const qint64 limit = PictureLoader::AllocationLimitMegabytes * Megabyte;
    if (qint64(size.width()) * size.height() > limit / 4)
        return failure(picturemessages::tooLarge(size));
    if (bitsAt >= readable)
        return failure(picturemessages::nothingRead());

    metafile::DibOptions options;
    options.alpha = metafile::DibAlpha::Masked;
    options.visible = visibleSize;
    options.maxSide = limit;
    options.maxPixels = limit / 4;
    const qint64 rows = size.height();
    QByteArray bits;
    if (layout.runLength) {
        // A stream paints at least one pixel or ends a row with each four bytes it holds;
        // the rest of a longer file is no part of the picture.
        const qint64 longest = 4 * (qint64(size.width()) * rows + rows + 1);
        bits = readAt(file, bitsAt, std::min(readable - bitsAt, longest));
    } else {
        // Only the rows that show: the last in the file when its rows run from the bottom.
        const qint64 shown = visibleSize.isEmpty() ? rows : std::min<qint64>(rows, visibleSize.height());
        options.skippedRows = layout.topDown ? 0 : rows - shown;
        const qint64 from = bitsAt + options.skippedRows * layout.stride;
        if (from < readable)
            bits = readAt(file, from, std::min(readable - from, shown * layout.stride));
    }

    const metafile::DecodedDib decoded = metafile::decodeDib(header, bits, options);
    switch (decoded.outcome) {
    case DibOutcome::Whole: return {forPainting(decoded.image), QString()};
    case DibOutcome::CutShort: return {forPainting(decoded.image), QString(), picturemessages::cutShort()};
    case DibOutcome::TooLarge: return failure(picturemessages::tooLarge(size));
    case DibOutcome::NoMemory: return failure(metafile::messages::noMemory());
    default: return failure(reason(decoded.outcome));
    }
}
