// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>

namespace metafile {

// Device-independent bitmaps as metafiles embed them: 1-, 4-, 8-, 16-, 24- and 32-bit,
// uncompressed, RLE8, RLE4 or with bit fields. The result is ARGB32, top row first;
// pixels the data does not reach (a short file, RLE skips) stay transparent. A null
// image means the header itself is unusable. usesPaletteIndices: the colour table holds
// 16-bit indices into a palette that a metafile picture does not have, so they show grey.
// keepAlpha: the byte of a 32-bit pixel that no colour mask covers, its fourth, is kept as
// it is in the image's alpha (AlphaBlend's sources carry it); else every such pixel is opaque.
QImage decodeDib(QByteArrayView header, QByteArrayView bits, bool usesPaletteIndices = false, bool keepAlpha = false);

// The number of pixels the header declares; 0 when it cannot be read or is past the caps.
qint64 dibPixelCount(QByteArrayView header, bool usesPaletteIndices = false);

// The number of bytes of header and colour table at the start of a packed DIB (header,
// colour table and bits one after the other); 0 when the header cannot be read.
qsizetype dibHeaderAndTableSize(QByteArrayView packed, bool usesPaletteIndices = false);

} // namespace metafile
