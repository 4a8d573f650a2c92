// SPDX-License-Identifier: GPL-3.0-or-later
// The EMF+ records that draw images: DrawImage into a rectangle, DrawImagePoints onto a
// parallelogram.
#include "pictures/metafile/emfplusplayer.h"

namespace metafile {

const PlusImage *EmfPlusPlayer::imageSource(std::uint16_t flags, RecordReader &r, QRectF &source)
{
    const PlusImage *image = objectAt<PlusImage>(emfplus::objectIdOf(flags));
    r.u32(); // image attributes
    r.i32(); // the source's unit: pixels
    source = EmfPlusObjects::rect(r, false);
    if (!r.ok() || !image || image->image.isNull() || source.width() == 0 || source.height() == 0
        || !(image->units.width() > 0) || !(image->units.height() > 0)) {
        m_incomplete = true;
        return nullptr;
    }
    return image;
}

void EmfPlusPlayer::drawImage(std::uint16_t flags, RecordReader &r)
{
    QRectF source;
    const PlusImage *image = imageSource(flags, r, source);
    if (!image)
        return;
    const QRectF to = EmfPlusObjects::rect(r, flags & emfplus::CompressedPoints);
    if (!r.ok())
        return;
    const double sx = to.width() / source.width(), sy = to.height() / source.height();
    drawImageFrom(*image, source, QTransform(sx, 0, 0, sy, to.x() - source.x() * sx, to.y() - source.y() * sy));
}

void EmfPlusPlayer::drawImagePoints(std::uint16_t flags, RecordReader &r)
{
    QRectF source;
    const PlusImage *image = imageSource(flags, r, source);
    if (!image)
        return;
    const qint64 count = r.u32();
    const QPolygonF p = EmfPlusObjects::points(r, count, flags);
    if (!r.ok() || p.size() != 3)
        return;
    // The source's top left, top right and bottom left corners land on the three points.
    const double m11 = (p[1].x() - p[0].x()) / source.width(), m12 = (p[1].y() - p[0].y()) / source.width();
    const double m21 = (p[2].x() - p[0].x()) / source.height(), m22 = (p[2].y() - p[0].y()) / source.height();
    drawImageFrom(*image, source,
                  QTransform(m11, m12, m21, m22, p[0].x() - m11 * source.x() - m21 * source.y(),
                             p[0].y() - m12 * source.x() - m22 * source.y()));
}

void EmfPlusPlayer::drawImageFrom(const PlusImage &image, const QRectF &source, const QTransform &sourceToWorld)
{
    // The source rectangle counts in the image's own units, which a metafile's picture
    // need not have one to a pixel.
    const QTransform pixelsToUnits =
        QTransform::fromScale(image.units.width() / image.image.width(), image.units.height() / image.image.height());
    paintImage(image.image, pixelsToUnits.inverted().mapRect(source), pixelsToUnits * sourceToWorld);
}

} // namespace metafile
