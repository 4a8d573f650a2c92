// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/pngdecoder.h"

#include "pictures/metafile/messages.h"
#include "pictures/picturemessages.h"

#include <QByteArray>
#include <QImage>
#include <QSysInfo>

#include <png.h>

#include <algorithm>
#include <csetjmp>

namespace {

constexpr qsizetype BitDepthAt = 24, ColourTypeAt = 25;
constexpr qint64 Megabyte = 1024 * 1024;
constexpr size_t IdatPieceSize = 1024;

// What reading gives, kept outside the frame that libpng's errors jump back to.
struct Reading {
    QImage image;       // the rows that show, each as wide as the whole picture
    QByteArray scratch; // a row that does not show
    QSize size;
    bool tooLarge = false;
    bool anyRow = false;
};

void readFromDevice(png_structp png, png_bytep data, size_t length)
{
    auto *device = static_cast<QIODevice *>(png_get_io_ptr(png));
    if (device->read(reinterpret_cast<char *>(data), qint64(length)) != qint64(length))
        png_error(png, "the file ends");
}

[[noreturn]] void jumpBack(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// Reads the header, then the rows, pass after pass where the picture is interlaced; false
// where libpng stops with an error, reading holding what it had by then. Nothing here owns
// memory of its own but through reading, so that the jump back leaves nothing behind.
bool readRows(png_structp png, png_infop info, QSize visible, Reading *reading)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    // Every kind of picture as 8-bit samples in ARGB32's order of bytes.
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    if (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        png_set_bgr(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const qint64 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    reading->size = QSize(int(width), int(height));
    if (width * height > PictureLoader::AllocationLimitMegabytes * Megabyte / 4
        || png_get_rowbytes(png, info) != size_t(width) * 4) {
        reading->tooLarge = true;
        return false;
    }
    const int shown = int(visible.isEmpty() ? height : std::min<qint64>(height, visible.height()));
    reading->image = QImage(int(width), shown, QImage::Format_ARGB32);
    reading->scratch = QByteArray(qsizetype(width) * 4, '\0');
    if (reading->image.isNull())
        return false;
    reading->image.fill(Qt::transparent);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            auto *row = y < shown ? reading->image.scanLine(y) : reinterpret_cast<uchar *>(reading->scratch.data());
            png_read_row(png, row, nullptr);
            reading->anyRow = true;
        }
    }
    return true;
}

} // namespace

bool PngDecoder::isSixteenBitWithoutPalette(QByteArrayView head)
{
    if (head.size() <= ColourTypeAt)
        return false;
    const int colourType = std::uint8_t(head[ColourTypeAt]);
    return std::uint8_t(head[BitDepthAt]) == 16
           && (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB);
}

LoadedPicture PngDecoder::decode(QIODevice &device, QSize visibleSize, bool cutShort)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return {QImage(), metafile::messages::noMemory()};
    }
    png_set_read_fn(png, &device, readFromDevice);
    // The image data is read in small pieces, so that the rows before a cut are decoded:
    // a piece the file cannot fill stops reading, and the pieces are 8 KB unless told.
    png_set_compression_buffer_size(png, IdatPieceSize);
    Reading reading;
    const bool whole = readRows(png, info, visibleSize, &reading);
    png_destroy_read_struct(&png, &info, nullptr);

    if (reading.tooLarge)
        return {QImage(), picturemessages::tooLarge(reading.size)};
    if (!reading.anyRow)
        return {QImage(), picturemessages::nothingRead()};
    QImage image = reading.image;
    if (!visibleSize.isEmpty() && image.width() > visibleSize.width())
        image = image.copy(0, 0, visibleSize.width(), image.height());
    // Painting is fastest from this format, and the picture is painted on every repaint.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return {image, QString(), whole && !cutShort ? QString() : picturemessages::cutShort()};
}
