// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureloader.h"

#include "metafile.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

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

// Our own player draws a metafile whole, at the size its header gives, from its bytes in memory.
LoadedPicture loadMetafile(QFile &file, QSize visibleSize)
{
    if (file.size() > qint64(PictureLoader::AllocationLimitMegabytes) * 1024 * 1024)
        return failure(QStringLiteral("файл метафайла слишком велик (%1 МБ)").arg(file.size() / (1024 * 1024)));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return failure(QStringLiteral("файл не удаётся прочитать до конца"));
    const metafile::Picture picture = metafile::render(bytes);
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

    QImageReader::setAllocationLimit(AllocationLimitMegabytes);
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    if (!isShownFormat(reader.format()))
        return failure(QStringLiteral("это не рисунок BMP, JPEG, PNG или GIF"));

    const QSize size = reader.size();
    if (size.isValid()) {
        const QRect whole(QPoint(0, 0), size);
        const QRect shown = visibleSize.isEmpty() ? whole : whole.intersected(QRect(QPoint(0, 0), visibleSize));
        // Readers that cannot clip decode the whole picture and cut it afterwards.
        const QSize decoded = reader.supportsOption(QImageIOHandler::ClipRect) ? shown.size() : size;
        if (qint64(decoded.width()) * decoded.height() * 4 > qint64(AllocationLimitMegabytes) * 1024 * 1024) {
            return failure(QStringLiteral("рисунок слишком велик (%1 × %2 точек), его не прочитать")
                               .arg(size.width())
                               .arg(size.height()));
        }
        if (shown != whole)
            reader.setClipRect(shown);
    }

    QImage image;
    if (!reader.read(&image) || image.isNull())
        return failure(QStringLiteral("рисунок повреждён, из него ничего не удалось прочитать"));
    // Painting is fastest from these formats, and the picture is painted on every repaint.
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return {image, QString()};
}
