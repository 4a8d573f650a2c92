// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <optional>

// Bitmaps onto the picture, and the raster operations by which they, the pens and the
// brushes combine with what is already there: where a blit's pixels land, which of them
// can show, and what each GDI operation becomes in Qt's composition modes.
namespace metafile {

// How a pen or brush combines with the picture under a binary raster operation (SetROP2).
QPainter::CompositionMode compositionFor(int rop2);

// Whether a blit's ternary raster operation reads its source bitmap; one that does not
// paints with the brush alone, or leaves the picture as it is.
bool readsSource(std::uint32_t rop3);

// The source bitmap as the raster operation lays it on the picture: the parts that would
// leave the picture unchanged are transparent, and a bitmap copied inverted is inverted.
QImage sourceFor(const QImage &image, std::uint32_t rop3);

// The source rectangle counts its y from the bitmap's bottom row, as the DIB records do,
// or from its top row, as the blits from a device context do.
enum class SourceRows { FromBottom, FromTop };

struct BitmapPlacement {
    QRectF visible;      // the source pixels to paint, counted from the bitmap's top row
    QTransform toPixels; // from the bitmap's pixels to the picture's
    QRectF bounds;       // where those pixels land on the picture
};

// Where a blit of source, within a bitmap of imageSize, onto destination in logical units
// lands on a picture of pictureSize under the mapping toPixels; nothing when no pixel of it
// can show. Only the part that can show is kept, in whole source pixels, so that a huge
// bitmap scaled far past the picture costs what shows of it.
std::optional<BitmapPlacement> placeBitmap(const QRectF &destination, QSize imageSize, const QRectF &source,
                                           SourceRows rows, const QTransform &toPixels, QSize pictureSize);

} // namespace metafile
