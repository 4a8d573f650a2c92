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

// A black and white picture with its black pixels made zero and its white ones one.
QImage recoloured(const QImage &blackAndWhite, const QColor &zero, const QColor &one);

// The ternary raster operation whose index (its code's third byte) this is, as MaskBlt's
// background operation gives only the index.
std::uint32_t ropFromIndex(int index);

// Whether a blit's ternary raster operation reads its source bitmap; one that does not
// paints with the brush alone, or leaves the picture as it is.
bool readsSource(std::uint32_t rop3);

// The source bitmap as the raster operation lays it on the picture: the parts that would
// leave the picture unchanged are transparent, and a bitmap copied inverted is inverted.
QImage sourceFor(const QImage &image, std::uint32_t rop3);

// An AlphaBlend's source as it lays on the picture: decoded with its fourth byte kept, whose
// colours are premultiplied by it when perPixelAlpha (AC_SRC_ALPHA), else opaque; and all of
// it made constantAlpha (0 to 255) times as opaque. A colour brighter than its alpha allows,
// which GDI would add to the picture, is held to what its alpha covers.
QImage alphaBlendSource(const QImage &decoded, int constantAlpha, bool perPixelAlpha);

// A TransparentBlt's source: the pixels of the transparent colour (0xRRGGBB) let the picture
// show through.
QImage withoutTransparentColour(const QImage &image, QRgb transparent);

// The pixels of a MaskBlt's or PlgBlt's source where its monochrome mask, decoded with a set
// bit white, is set (foreground) or clear (background), the others transparent. The mask's
// pixel at maskOrigin lies under the source's at sourceOrigin, both counted from their top
// rows; where the mask does not reach, it counts as clear.
QImage maskedSource(const QImage &source, const QImage &mask, QPoint sourceOrigin, QPoint maskOrigin, bool foreground);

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
