// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/blitting.h"

#include "pictures/metafile/caps.h"
#include "pictures/metafile/gdinumbers.h"
#include "pictures/metafile/geometryclipping.h"

#include <algorithm>
#include <cmath>

namespace metafile {
namespace {

// The comparison forces each pixel's alpha to opaque, so colour must carry 0xFF in its top byte or
// nothing matches. Matching pixels become zero, which is fully transparent in ARGB32.
QImage withoutColour(const QImage &image, QRgb colour)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] | 0xFF000000u) == colour)
                line[x] = 0;
    }
    return out;
}

} // namespace

QPainter::CompositionMode compositionFor(int rop2)
{
    switch (rop2) {
    case gdi::R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case gdi::R2_NOT: return QPainter::RasterOp_NotDestination;
    case gdi::R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case gdi::R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case gdi::R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case gdi::R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    // Operations without a case, R2_COPYPEN among them, paint the pen or brush over the picture.
    default: return QPainter::CompositionMode_SourceOver;
    }
}

QImage recoloured(const QImage &blackAndWhite, const QColor &zero, const QColor &one)
{
    QImage out = blackAndWhite.convertToFormat(QImage::Format_ARGB32);
    // rgb() gives an opaque value, so any alpha the two colours carry is dropped.
    const QRgb zeroRgb = zero.rgb(), oneRgb = one.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qGray(line[x]) >= 128 ? oneRgb : zeroRgb;
    }
    return out;
}

std::uint32_t ropFromIndex(int index)
{
    static constexpr std::uint32_t named[] = {
        gdi::BLACKNESS, gdi::NOTSRCERASE, gdi::NOTSRCCOPY, gdi::SRCERASE,   gdi::DSTINVERT, gdi::PATINVERT,
        gdi::SRCINVERT, gdi::SRCAND,      gdi::DSTCOPY,    gdi::MERGEPAINT, gdi::MERGECOPY, gdi::SRCCOPY,
        gdi::SRCPAINT,  gdi::PATCOPY,     gdi::PATPAINT,   gdi::WHITENESS,
    };
    // The whole code is returned, low word included, because the switches in readsSource and
    // sourceFor compare whole codes. Index 0xCC, for example, gives SRCCOPY, 0x00CC0020.
    for (const std::uint32_t rop : named)
        if (int(rop >> 16) == index)
            return rop;
    // One without a name keeps its index, which the blits draw as a copy of the source.
    return std::uint32_t(index & 0xFF) << 16;
}

bool readsSource(std::uint32_t rop3)
{
    switch (rop3) {
    case gdi::DSTCOPY:
    case gdi::BLACKNESS:
    case gdi::WHITENESS:
    case gdi::PATCOPY:
    case gdi::PATINVERT: return false;
    default: return true;
    }
}

QImage sourceFor(const QImage &image, std::uint32_t rop3)
{
    switch (rop3) {
    case gdi::SRCAND: return withoutColour(image, 0xFFFFFFFFu); // white keeps what is below
    case gdi::SRCPAINT:
    case gdi::SRCINVERT: return withoutColour(image, 0xFF000000u); // black does
    case gdi::NOTSRCCOPY: {
        // invertPixels works in place, so it needs a copy; by default it inverts the colours and
        // leaves alpha alone.
        QImage inverted = image;
        inverted.invertPixels();
        return inverted;
    }
    default: return image;
    }
}

QImage alphaBlendSource(const QImage &decoded, int constantAlpha, bool perPixelAlpha)
{
    QImage out = decoded.convertToFormat(QImage::Format_ARGB32);
    const int scale = std::clamp(constantAlpha, 0, 255);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Without per-pixel alpha the fourth byte is ignored, and 255 leaves the colours to be
            // scaled by the constant alone.
            const int alpha = perPixelAlpha ? qAlpha(p) : 255;
            // Holding v to alpha before the same scaling keeps every colour at or below the final
            // alpha, as a premultiplied format requires. With alpha 128 and scale 128, a red of
            // 200 is held to 128 and becomes 64, equal to the new alpha.
            const auto part = [&](int v) { return std::min(v, alpha) * scale / 255; };
            line[x] = qRgba(part(qRed(p)), part(qGreen(p)), part(qBlue(p)), alpha * scale / 255);
        }
    }
    // The pixels are premultiplied now; the image says so without converting them again.
    out.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    return out;
}

QImage withoutTransparentColour(const QImage &image, QRgb transparent)
{
    // Setting the top byte turns 0xRRGGBB into the opaque form that withoutColour compares with.
    return withoutColour(image, transparent | 0xFF000000u);
}

QImage maskedSource(const QImage &source, const QImage &mask, QPoint sourceOrigin, QPoint maskOrigin, bool foreground)
{
    QImage out = source.convertToFormat(QImage::Format_ARGB32);
    // The two origins are a file's own 32-bit numbers: their difference may not fit in one.
    const qint64 shiftX = qint64(maskOrigin.x()) - sourceOrigin.x();
    const qint64 shiftY = qint64(maskOrigin.y()) - sourceOrigin.y();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const qint64 my = y + shiftY;
        for (int x = 0; x < out.width(); ++x) {
            // With the mask's origin at 10 and the source's at 4, the shift is 6: source column 0
            // looks at mask column 6.
            const qint64 mx = x + shiftX;
            // The range tests come first, so pixel() is asked only for positions inside the mask.
            const bool set = mx >= 0 && my >= 0 && mx < mask.width() && my < mask.height()
                             && qGray(mask.pixel(int(mx), int(my))) >= 128;
            // For the same mask and origins, the foreground and background calls split the source
            // between them: each clears exactly the pixels the other keeps.
            if (set != foreground)
                line[x] = 0;
        }
    }
    return out;
}

std::optional<BitmapPlacement> placeBitmap(const QRectF &destination, QSize imageSize, const QRectF &source,
                                           SourceRows rows, const QTransform &toPixels, QSize pictureSize)
{
    // The scales below divide by these extents. Negative ones pass, since they mean a mirrored
    // blit.
    if (source.width() == 0 || source.height() == 0)
        return std::nullopt;
    // In a bitmap 100 rows high, a source at y 10 and 30 high, counted from the bottom, starts at
    // row 60 from the top.
    const double top = rows == SourceRows::FromTop ? source.y() : imageSize.height() - source.y() - source.height();
    const QRectF src(source.x(), top, source.width(), source.height());
    // Only this copy is normalized: src keeps its signs, so that the scales still mirror the
    // bitmap.
    QRectF visible = src.normalized() & QRectF(QPointF(0, 0), QSizeF(imageSize));
    if (visible.isEmpty())
        return std::nullopt;
    const double scaleX = destination.width() / src.width();
    const double scaleY = destination.height() / src.height();
    // The translation makes src's corner land on destination's. A source 50 wide at x 10 onto 100
    // wide at x 300 has scale 2 and offset 280, and 10 × 2 + 280 is 300.
    const QTransform toLogical(scaleX, 0, 0, scaleY, destination.x() - src.x() * scaleX,
                               destination.y() - src.y() * scaleY);
    // Qt applies the left factor first: bitmap pixels to logical units, then to the picture's
    // pixels.
    const QTransform full = toLogical * toPixels;
    if (!isFinite(full))
        return std::nullopt;
    QRectF bounds = full.mapRect(visible);
    const QRectF picture(QPointF(0, 0), QSizeF(pictureSize));
    // isValid also refuses a mapping that flattens the bitmap to no width or height.
    if (!bounds.isValid() || std::abs(bounds.left()) > MaxCoordinate || std::abs(bounds.right()) > MaxCoordinate
        || std::abs(bounds.top()) > MaxCoordinate || std::abs(bounds.bottom()) > MaxCoordinate)
        return std::nullopt;
    // As with shapes, only the part of the bitmap that can show is painted: the source
    // pixels that land near the picture, in whole pixels.
    const QRectF window = picture.adjusted(-2, -2, 2, 2);
    if (!window.contains(bounds)) {
        bool invertible = false;
        const QTransform back = full.inverted(&invertible);
        if (!invertible)
            return std::nullopt;
        // Under a rotation mapRect gives the box around the turned window, which may take in more
        // source pixels than show but leaves out none that do.
        const QRectF shows = back.mapRect(window) & visible; // within the bitmap, so small
        if (shows.isEmpty())
            return std::nullopt;
        // Rounding outward keeps partly shown pixels whole: 3.4 to 7.2 becomes 3 to 8. The
        // intersection then stops it from passing the edges of the source rectangle, which may
        // themselves be fractional.
        visible &= QRectF(QPointF(std::floor(shows.left()), std::floor(shows.top())),
                          QPointF(std::ceil(shows.right()), std::ceil(shows.bottom())));
        // The bounds must follow the narrowed part. The transform stays as it is, since it maps
        // from the bitmap's own origin and not from the corner of visible.
        bounds = full.mapRect(visible);
    }
    return BitmapPlacement{visible, full, bounds};
}

} // namespace metafile
