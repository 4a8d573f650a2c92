// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureloader.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QtEndian>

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

// A Windows metafile, placeable or plain, or an enhanced metafile, told by its first bytes.
bool looksLikeMetafile(const QByteArray &head)
{
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(head.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(head.constData() + at); };
    if (head.size() >= 4 && u32(0) == 0x9AC6CDD7u)
        return true;
    if (head.size() >= 6 && (u16(0) == 1 || u16(0) == 2) && u16(2) == 9 && (u16(4) == 0x0100 || u16(4) == 0x0300))
        return true;
    return head.size() >= 44 && u32(0) == 1 && head.mid(40, 4) == " EMF";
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

    if (looksLikeMetafile(file.peek(64)))
        return failure(QStringLiteral("метафайлы (WMF и EMF) программа пока не показывает"));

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
