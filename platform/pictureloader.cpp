// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureloader.h"

#include "metafile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QList>

#include <algorithm>
#include <cstring>

namespace {

LoadedPicture failure(const QString &reason)
{
    return {QImage(), reason};
}

// The formats we show; Qt may read more, but nobody picked those for a background.
bool isShownFormat(const QByteArray &format)
{
    static constexpr const char *Shown[] = {"bmp", "jpeg", "png", "gif"};
    return std::any_of(std::begin(Shown), std::end(Shown), [&](const char *name) { return format == name; });
}

// The picture cut to what can show, or left whole when no size is given.
QImage visiblePart(const QImage &image, QSize visibleSize)
{
    if (visibleSize.isEmpty() || (image.width() <= visibleSize.width() && image.height() <= visibleSize.height()))
        return image;
    // Only the part that lies in both: a picture narrower than the visible area stays as wide as it is.
    return image.copy(image.rect().intersected(QRect(QPoint(0, 0), visibleSize)));
}

// How much memory the JPEG decoder itself takes for the coefficients of the whole picture,
// which it keeps when the file comes in more than one scan (progressive JPEG does, and a
// sequential file may): two bytes per coefficient, 64 per block, every block of every
// component, whatever part of the picture is shown. 0 when the file comes in one scan.
// Markers are found as the decoder finds them: whatever lies between them is skipped.
qint64 jpegCoefficientBytes(QByteArrayView file)
{
    if (file.size() < 2 || quint8(file[0]) != 0xFF || quint8(file[1]) != 0xD8)
        return 0;
    qsizetype at = 2;
    const auto byte = [&]() -> int { return at < file.size() ? quint8(file[at++]) : -1; };
    const auto word = [&]() -> int {
        const int high = byte();
        const int low = byte();
        return high < 0 || low < 0 ? -1 : (high << 8) | low;
    };

    struct Component {
        int horizontal;
        int vertical;
    };
    QList<Component> components;
    qint64 width = 0, height = 0;
    bool progressive = false;
    int scans = 0;
    while (at < file.size()) {
        const char *const fill = static_cast<const char *>(std::memchr(file.data() + at, 0xFF, size_t(file.size() - at)));
        if (!fill)
            break;
        at = fill - file.data();
        int marker = byte();
        while (marker == 0xFF)
            marker = byte();
        if (marker < 0 || marker == 0xD9)
            break;
        // Stuffed bytes in coded data, restarts and the start marker carry no length.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        const int length = word();
        if (length < 0)
            break;
        const qsizetype next = at + std::max(0, length - 2);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && components.isEmpty()) {
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            byte(); // sample precision
            height = word();
            width = word();
            const int count = byte();
            for (int i = 0; i < count && at < file.size(); ++i) {
                byte(); // component id
                const int sampling = byte();
                byte(); // quantisation table
                components.append({std::max(1, sampling >> 4), std::max(1, sampling & 0x0F)});
            }
            // A progressive file is buffered whole in any case.
            if (progressive)
                break;
        }
        at = next;
        // A second scan is enough to know that the decoder buffers the whole picture.
        if (marker == 0xDA && ++scans > 1)
            break;
    }
    if (components.isEmpty() || width <= 0 || height <= 0 || (!progressive && scans < 2))
        return 0;

    int horizontalMax = 1, verticalMax = 1;
    for (const Component &component : components) {
        horizontalMax = std::max(horizontalMax, component.horizontal);
        verticalMax = std::max(verticalMax, component.vertical);
    }
    const auto blocks = [](qint64 pixels, int sampling, int samplingMax) {
        return (pixels * sampling + 8 * samplingMax - 1) / (8 * samplingMax);
    };
    qint64 bytes = 0;
    for (const Component &component : components)
        bytes += blocks(width, component.horizontal, horizontalMax) * blocks(height, component.vertical, verticalMax) * 64 * 2;
    return bytes;
}

// Our own player draws a metafile whole, at the size its header gives, from its bytes in memory.
LoadedPicture loadMetafile(QFile &file, QSize visibleSize)
{
    if (file.size() > qint64(PictureLoader::AllocationLimitMegabytes) * 1024 * 1024)
        return failure(QStringLiteral("файл метафайла слишком велик (%1 МБ)").arg(file.size() / (1024 * 1024)));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return failure(QStringLiteral("файл не удаётся прочитать до конца"));
    const metafile::Picture picture = metafile::render(bytes, visibleSize);
    if (picture.image.isNull())
        return failure(picture.error.isEmpty() ? QStringLiteral("метафайл повреждён") : picture.error);
    return {visiblePart(picture.image, visibleSize), QString()};
}

} // namespace

LoadedPicture PictureLoader::load(const QString &fileName, QSize visibleSize)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return failure(QStringLiteral("такого файла нет"));
    if (info.isDir())
        return failure(QStringLiteral("это папка, а не файл"));
    // A device or a pipe could be read for ever.
    if (!info.isFile())
        return failure(QStringLiteral("это не обычный файл"));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("файл не удаётся открыть для чтения"));
    if (file.size() == 0)
        return failure(QStringLiteral("файл пуст"));

    if (metafile::detect(file.peek(64)) != metafile::Format::None)
        return loadMetafile(file, visibleSize);

    qint64 decoderBytes = 0;
    if (const uchar *mapped = file.map(0, file.size())) {
        decoderBytes = jpegCoefficientBytes(QByteArrayView(mapped, file.size()));
        file.unmap(const_cast<uchar *>(mapped));
    } else {
        decoderBytes = jpegCoefficientBytes(file.peek(1024 * 1024));
    }

    QImageReader::setAllocationLimit(AllocationLimitMegabytes);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    if (!isShownFormat(reader.format()))
        return failure(QStringLiteral("это не рисунок BMP, JPEG, PNG или GIF"));

    const QSize size = reader.size();
    QSize decoded;
    if (size.isValid()) {
        const QRect whole(QPoint(0, 0), size);
        const QRect shown = visibleSize.isEmpty() ? whole : whole.intersected(QRect(QPoint(0, 0), visibleSize));
        // Readers that cannot clip decode the whole picture and cut it afterwards.
        decoded = reader.supportsOption(QImageIOHandler::ClipRect) ? shown.size() : size;
        const qint64 limit = qint64(AllocationLimitMegabytes) * 1024 * 1024;
        if (qint64(decoded.width()) * decoded.height() * 4 > limit || decoderBytes > limit) {
            return failure(QStringLiteral("рисунок слишком велик (%1 × %2 точек), его не прочитать")
                               .arg(size.width())
                               .arg(size.height()));
        }
        if (shown != whole)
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
        return failure(QStringLiteral("рисунок повреждён, из него ничего не удалось прочитать"));
    // Painting is fastest from these formats, and the picture is painted on every repaint.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return {image, QString()};
}
