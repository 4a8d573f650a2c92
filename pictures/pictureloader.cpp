// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/pictureloader.h"

#include "pictures/bmpdecoder.h"
#include "pictures/boundedfilereader.h"
#include "pictures/gifblocks.h"
#include "pictures/jpegdecoder.h"
#include "pictures/metafile/metafile.h"
#include "pictures/pictureformats.h"
#include "pictures/picturemessages.h"
#include "pictures/pngchunks.h"
#include "pictures/pngdecoder.h"
#include "platform/localfilename.h"

#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 Megabyte = 1024 * 1024;
constexpr char GifTrailer = 0x3B;

LoadedPicture failure(const QString &reason)
{
    return {QImage(), reason};
}

// The picture cut to what can show, or left whole when no size is given.
QImage visiblePart(const QImage &image, QSize visibleSize)
{
    if (visibleSize.isEmpty() || (image.width() <= visibleSize.width() && image.height() <= visibleSize.height()))
        return image;
    // Only the part that lies in both: a picture narrower than the visible area stays as wide as it is.
    return image.copy(image.rect().intersected(QRect(QPoint(0, 0), visibleSize)));
}

// Qt's reader gives a GIF the size of its first frame, but decodes it into a picture of the
// file's logical screen, where every frame is placed: the larger of the two in each direction
// is the picture's size.
QSize gifPictureSize(const QByteArray &head, QSize frame)
{
    if (head.size() < 10)
        return frame;
    const QSize screen(qFromLittleEndian<quint16>(head.constData() + 6),
                       qFromLittleEndian<quint16>(head.constData() + 8));
    if (!frame.isValid())
        return screen;
    return screen.expandedTo(frame);
}

// Our own player draws a metafile from its bytes in memory, only the part that can show.
LoadedPicture loadMetafile(QFile &file, QSize visibleSize)
{
    if (file.size() > PictureLoader::MetafileLimitMegabytes * Megabyte)
        return failure(QStringLiteral("файл метафайла слишком велик (%1 МБ)").arg(file.size() / Megabyte));
    const QByteArray bytes = file.read(file.size());
    if (bytes.size() != file.size())
        return failure(QStringLiteral("файл не удаётся прочитать до конца"));
    const metafile::Picture picture = metafile::render(bytes, visibleSize);
    if (picture.image.isNull())
        return failure(picture.error.isEmpty() ? QStringLiteral("метафайл повреждён") : picture.error);
    return {visiblePart(picture.image, visibleSize), QString(), picture.notice};
}

QString jpegNotice(JpegDecoder::Outcome outcome)
{
    switch (outcome) {
    case JpegDecoder::Outcome::EndsEarly: return picturemessages::cutShort();
    case JpegDecoder::Outcome::WorkCut: return picturemessages::readingCut();
    default: return QString();
    }
}

// JPEG goes through libjpeg itself, which decodes only the part that can show and keeps
// its work within bounds that depend on the file alone.
LoadedPicture loadJpeg(QFile &file, QSize visibleSize)
{
    const qint64 readable = std::min(file.size(), PictureLoader::ReadLimitMegabytes * Megabyte);
    BoundedFileReader view(file, {{0, readable}});
    const JpegDecoder::Result decoded =
        JpegDecoder::decode(view, visibleSize, PictureLoader::AllocationLimitMegabytes * Megabyte);
    switch (decoded.outcome) {
    case JpegDecoder::Outcome::Whole:
    case JpegDecoder::Outcome::EndsEarly:
    case JpegDecoder::Outcome::WorkCut: return {decoded.image, QString(), jpegNotice(decoded.outcome)};
    case JpegDecoder::Outcome::TooLarge:
        return failure(decoded.size.isValid() ? picturemessages::tooLarge(decoded.size)
                                              : QStringLiteral("рисунок слишком велик, его не прочитать"));
    case JpegDecoder::Outcome::TooManyMarkers:
        return failure(
            QStringLiteral("файл повреждён: в нём больше %1 служебных меток JPEG").arg(JpegDecoder::MarkerLimit));
    case JpegDecoder::Outcome::Damaged: break;
    }
    return failure(picturemessages::nothingRead());
}

LoadedPicture loadImage(QFile &file, QSize visibleSize)
{
    const qint64 limit = PictureLoader::AllocationLimitMegabytes * Megabyte;
    const qint64 readable = std::min(file.size(), PictureLoader::ReadLimitMegabytes * Megabyte);
    const QByteArray head = file.peek(32);
    const bool png = head.startsWith("\x89PNG\r\n\x1a\n");
    // Only the first image of a GIF shows: its reader is given the file up to that image's
    // end and a trailer, as it would otherwise read on through whatever follows.
    const bool gifSignature = head.startsWith("GIF87a") || head.startsWith("GIF89a");
    const qint64 gifImageEnd = gifSignature ? gifFirstImageEnd(file, readable) : 0;
    QList<BoundedFileReader::Range> ranges{{0, readable}};
    if (png)
        ranges = pngChunksToRead(file, readable);
    else if (gifImageEnd > 0)
        ranges = {{0, gifImageEnd}, BoundedFileReader::Range::of(QByteArray(1, GifTrailer))};
    BoundedFileReader view(file, ranges);

    QImageReader::setAllocationLimit(int(PictureLoader::AllocationLimitMegabytes));
    QImageReader reader(&view);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    // Qt may read more formats, but nobody picked those for a background.
    const QByteArray format = reader.format();
    if (!isShownReaderFormat(format))
        return failure(notAPictureReason());

    const bool gif = format == "gif";
    const QSize size = gif ? gifPictureSize(head, reader.size()) : reader.size();
    QSize decoded;
    if (size.isValid()) {
        const QRect whole(QPoint(0, 0), size);
        const QRect shown = visibleSize.isEmpty() ? whole : whole.intersected(QRect(QPoint(0, 0), visibleSize));
        // Readers that cannot clip decode the whole picture and cut it afterwards.
        decoded = reader.supportsOption(QImageIOHandler::ClipRect) ? shown.size() : size;
        const int depth = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
        const qint64 pixelBytes = std::max(4, depth / 8);
        if (qint64(decoded.width()) * decoded.height() * pixelBytes > limit)
            return failure(picturemessages::tooLarge(size));
        if (shown != whole)
            reader.setClipRect(shown);
    }

    // A PNG that ends early, or without its end chunk, was given one of ours after what it has.
    const bool pngCutShort = png && !ranges.isEmpty() && !ranges.last().bytes.isNull();
    if (png && (pngCutShort || PngDecoder::isSixteenBitWithoutPalette(head))) {
        view.seek(0);
        return PngDecoder::decode(view, visibleSize, pngCutShort);
    }

    // A reader decodes into the picture it is given when that has its size and format, and a
    // file that ends early leaves the rows it never reached as they were: blank, then, rather
    // than whatever the memory held before, which would differ from one load to the next.
    QImage image;
    if (decoded.isValid() && reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(decoded, reader.imageFormat());
        image.fill(0);
    }
    if (!reader.read(&image) || image.isNull())
        return failure(picturemessages::nothingRead());
    if (gif)
        image = visiblePart(image, visibleSize);
    // Painting is fastest from these formats, and the picture is painted on every repaint.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const bool cutShort = gif && gifImageEnd < 0;
    return {image, QString(), cutShort ? picturemessages::cutShort() : QString()};
}

} // namespace

LoadedPicture PictureLoader::load(const QString &fileName, QSize visibleSize)
{
    // By the name's own bytes, and without waiting: a pipe or a device could be read for ever,
    // and opening one may already wait or do something.
    const QByteArray path = LocalFileName::toBytes(fileName);
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0)
        return failure(errno == EACCES ? QStringLiteral("файл не удаётся открыть для чтения")
                                       : QStringLiteral("такого файла нет"));
    if (S_ISDIR(status.st_mode))
        return failure(QStringLiteral("это папка, а не файл"));
    if (!S_ISREG(status.st_mode))
        return failure(QStringLiteral("это не обычный файл"));
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return failure(QStringLiteral("файл не удаётся открыть для чтения"));
    // It may have been swapped for something else between the look and the opening.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return failure(QStringLiteral("это не обычный файл"));
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return failure(QStringLiteral("файл не удаётся открыть для чтения"));
    }
    if (file.size() == 0)
        return failure(QStringLiteral("файл пуст"));

    const QByteArray head = file.peek(64);
    if (metafile::detect(head) != metafile::Format::None)
        return loadMetafile(file, visibleSize);
    if (JpegDecoder::isJpeg(head))
        return loadJpeg(file, visibleSize);
    if (BmpDecoder::isBmp(head))
        return BmpDecoder::decode(file, std::min(file.size(), ReadLimitMegabytes * Megabyte), visibleSize);
    return loadImage(file, visibleSize);
}
