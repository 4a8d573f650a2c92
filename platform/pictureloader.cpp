// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureloader.h"

#include "boundedfilereader.h"
#include "jpegdecoder.h"
#include "localfilename.h"
#include "metafile.h"
#include "pictureformats.h"
#include "pngchunks.h"

#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 Megabyte = 1024 * 1024;

LoadedPicture failure(const QString &reason)
{
    return {QImage(), reason};
}

QString damaged()
{
    return QStringLiteral("рисунок повреждён, из него ничего не удалось прочитать");
}

QString tooLarge(QSize size)
{
    return QStringLiteral("рисунок слишком велик (%1 × %2 точек), его не прочитать")
        .arg(size.width())
        .arg(size.height());
}

// The picture cut to what can show, or left whole when no size is given.
QImage visiblePart(const QImage &image, QSize visibleSize)
{
    if (visibleSize.isEmpty() || (image.width() <= visibleSize.width() && image.height() <= visibleSize.height()))
        return image;
    // Only the part that lies in both: a picture narrower than the visible area stays as wide as it is.
    return image.copy(image.rect().intersected(QRect(QPoint(0, 0), visibleSize)));
}

// Qt gives a bitmap whose rows run from the top a negative height, which passes for an
// unknown size, and decodes it into a picture of its own, leaving the rows a short file never
// reaches as the memory held them. Such a bitmap is shown to the decoder as one whose rows
// run from the bottom, its height made positive, and the picture is turned over afterwards.
constexpr qsizetype BitmapHeightAt = 22;

bool runsFromTheTop(const QByteArray &head)
{
    if (head.size() < BitmapHeightAt + 4 || !head.startsWith("BM"))
        return false;
    const quint32 infoSize = qFromLittleEndian<quint32>(head.constData() + 14);
    const qint32 height = qFromLittleEndian<qint32>(head.constData() + BitmapHeightAt);
    // The oldest header holds 16-bit sizes and always runs from the bottom.
    return infoSize >= 40 && height < 0 && height != INT_MIN;
}

QList<BoundedFileReader::Range> bitmapFromTheBottom(const QByteArray &head, qint64 readable)
{
    QByteArray height(4, '\0');
    qToLittleEndian<qint32>(-qFromLittleEndian<qint32>(head.constData() + BitmapHeightAt), height.data());
    return {
        {0, BitmapHeightAt}, BoundedFileReader::Range::of(height), {BitmapHeightAt + 4, readable - BitmapHeightAt - 4}};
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
    case JpegDecoder::Outcome::EndsEarly:
        return QStringLiteral("файл повреждён: он обрывается раньше, чем прочитан весь рисунок");
    case JpegDecoder::Outcome::WorkCut:
        return QStringLiteral("читать его целиком слишком долго, показана только прочитанная часть");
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
        return failure(decoded.size.isValid() ? tooLarge(decoded.size)
                                              : QStringLiteral("рисунок слишком велик, его не прочитать"));
    case JpegDecoder::Outcome::TooManyMarkers:
        return failure(
            QStringLiteral("файл повреждён: в нём больше %1 служебных меток JPEG").arg(JpegDecoder::MarkerLimit));
    case JpegDecoder::Outcome::Damaged: break;
    }
    return failure(damaged());
}

LoadedPicture loadImage(QFile &file, QSize visibleSize)
{
    const qint64 limit = PictureLoader::AllocationLimitMegabytes * Megabyte;
    const qint64 readable = std::min(file.size(), PictureLoader::ReadLimitMegabytes * Megabyte);
    const QByteArray head = file.peek(BitmapHeightAt + 4);
    const bool png = head.startsWith("\x89PNG\r\n\x1a\n");
    const bool turned = runsFromTheTop(head);
    BoundedFileReader view(file, png      ? pngChunksToRead(file, readable)
                                 : turned ? bitmapFromTheBottom(head, readable)
                                          : QList<BoundedFileReader::Range>{{0, readable}});

    QImageReader::setAllocationLimit(int(PictureLoader::AllocationLimitMegabytes));
    QImageReader reader(&view);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    // Qt may read more formats, but nobody picked those for a background.
    if (!isShownReaderFormat(reader.format()))
        return failure(notAPictureReason());

    const bool gif = reader.format() == "gif";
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
            return failure(tooLarge(size));
        if (shown != whole && !turned)
            reader.setClipRect(shown);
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
        return failure(damaged());
    if (turned) {
        image.mirror(false, true);
        image = visiblePart(image, visibleSize);
    }
    if (gif)
        image = visiblePart(image, visibleSize);
    // Painting is fastest from these formats, and the picture is painted on every repaint.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return {image, QString()};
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
    return loadImage(file, visibleSize);
}
