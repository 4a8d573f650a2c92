// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/caps.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace metafile {

// Device-independent bitmaps, as metafiles embed them and as a BMP file holds one after its
// file header: the core, info, V2, V3, V4, V5 and OS/2 2.x headers; 1-, 2-, 4-, 8-, 16-, 24-
// and 32-bit pixels, uncompressed, RLE8, RLE4 or with bit fields of any width and place,
// each channel scaled to 8 bits by its own width (31 of 31 is 255). The result is ARGB32,
// top row first; pixels the data does not reach (bits that end early, RLE skips) stay
// transparent.

// Where a bitmap's alpha comes from.
enum class DibAlpha {
    Opaque,    // none: every pixel painted opaque, whatever the header says
    Masked,    // the alpha mask of a V3, V4 or V5 header or of BI_ALPHABITFIELDS
    SpareByte, // that, or else the fourth byte of 32-bit pixels where no colour mask covers it
};

struct DibOptions {
    // The colour table holds 16-bit indices into a palette that a metafile picture does not
    // have, so they show grey.
    bool usesPaletteIndices = false;
    DibAlpha alpha = DibAlpha::Opaque;
    // Only this part from the top left corner is decoded; empty: the whole bitmap.
    QSize visible = {};
    // Uncompressed bits given from this many rows into their stream on, the rows before
    // them being ones that cannot show.
    qint64 skippedRows = 0;
    // The largest bitmap decoded, its whole size whatever part of it is decoded.
    qint64 maxSide = MaxSide;
    qint64 maxPixels = MaxBitmapPixels;
};

// How decoding went. The kinds after CutShort leave no picture: a valid bitmap of a kind not
// drawn, a damaged one by what is wrong with it, or one past the bounds.
enum class DibOutcome {
    Whole,
    CutShort,       // the bits end before the bitmap does: what they reach is there
    JpegOrPng,      // a compressed picture of another format inside the bitmap
    Os2Compression, // OS/2's Huffman or 24-bit run-length compression
    Cmyk,           // CMYK colours
    SixtyFourBits,  // 64 bits a pixel
    BadHeaderSize,
    BadSize, // no width or height, or a negative width
    BadBitCount,
    BadCompression, // a compression that the bit count cannot have, or none known
    TooLarge,       // past maxSide or maxPixels
    NoMemory,
};

struct DecodedDib {
    QImage image;
    DibOutcome outcome = DibOutcome::Whole;
    QSize size = {}; // the whole bitmap's, as its header gives it, where it could be read
};

DecodedDib decodeDib(QByteArrayView header, QByteArrayView bits, const DibOptions &options);

// How a bitmap's bits lie, for reading only those that can show: Whole in outcome where the
// header is one decodeDib draws (its size not yet checked against any bound).
struct DibLayout {
    DibOutcome outcome = DibOutcome::Whole;
    QSize size = {};
    bool topDown = false;
    bool runLength = false;
    qint64 stride = 0; // bytes a row of uncompressed bits takes
};
DibLayout dibLayout(QByteArrayView header);

// As the metafile player decodes: whole, a null image where the header is unusable or a
// bitmap would cost far more than its data could paint. Opaque, unless keepAlpha: then the
// fourth byte of 32-bit pixels is their alpha (AlphaBlend's sources carry it), as is a
// header's alpha mask.
QImage decodeDib(QByteArrayView header, QByteArrayView bits, bool usesPaletteIndices = false, bool keepAlpha = false);

// The number of pixels the header declares; 0 when it cannot be read or is past the caps.
qint64 dibPixelCount(QByteArrayView header, bool usesPaletteIndices = false);

// The number of bytes of header and colour table at the start of a packed DIB (header,
// colour table and bits one after the other); 0 when the header cannot be read.
qsizetype dibHeaderAndTableSize(QByteArrayView packed, bool usesPaletteIndices = false);

} // namespace metafile
