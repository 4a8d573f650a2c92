// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/look/pngiconengine.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

// Answers an icon's paint and size requests from square PNG files. Painting goes through pixmap(),
// which picks a size and has loaded() read that file into the one QIcon shared by later requests.
// The size queries answer from the size list alone and read nothing.
PngIconEngine::PngIconEngine(QString pathPattern, QList<int> sizes)
    : m_pathPattern(std::move(pathPattern))
    , m_sizes(std::move(sizes))
{}

int PngIconEngine::bestSizeFor(const QSize &size) const
{
    // The larger side decides: with pictures of 16 and 32, a 20 by 10 request takes 32. The list
    // must not be empty, which the callers check first.
    const int wanted = std::max(size.width(), size.height());
    for (const int available : m_sizes) {
        if (available >= wanted)
            return available;
    }
    return m_sizes.last();
}

const QIcon &PngIconEngine::loaded(int size)
{
    if (!m_read.contains(size)) {
        // Noted before the read, so a file that cannot be read is tried once and not at each
        // paint.
        m_read.append(size);
        QImageReader reader(m_pathPattern.arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull())
            m_pictures.addPixmap(QPixmap::fromImage(image));
    }
    return m_pictures;
}

QPixmap PngIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    if (m_sizes.isEmpty())
        return QPixmap();
    return loaded(bestSizeFor(size)).pixmap(size, 1.0, mode, state);
}

QSize PngIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    if (m_sizes.isEmpty())
        return QSize();
    // A larger picture is scaled down to the request; a smaller one is drawn as it is.
    const int best = bestSizeFor(size);
    return QSize(best, best).boundedTo(size);
}

QList<QSize> PngIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    QList<QSize> sizes;
    for (const int size : m_sizes)
        sizes.append(QSize(size, size));
    return sizes;
}

void PngIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Asked for in device pixels: a 20 pixel rectangle at ratio 2 requests 40, and a 40 pixel
    // picture then covers 20 logical pixels, centred.
    QPixmap picture = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
    picture.setDevicePixelRatio(ratio);
    const QSize shown = (QSizeF(picture.size()) / ratio).toSize();
    painter->drawPixmap(QRect(rect.center() - QPoint(shown.width() / 2, shown.height() / 2), shown), picture);
}
