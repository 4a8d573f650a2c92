// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/pictureloader.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QSize>

// PNG files that Qt's reader gets wrong, read with libpng: 16-bit grey and RGB pictures,
// whose transparent colour Qt's reader compares with the samples cut to 8 bits (their
// pixels come out garbled and the colour stays opaque), and files that end early, which
// Qt's reader refuses whole where what they hold could show. Every sample is scaled to 8
// bits with rounding; only the rows within visibleSize are kept.
class PngDecoder
{
public:
    // From the first 26 bytes of the file.
    static bool isSixteenBitWithoutPalette(QByteArrayView head);

    // device holds the file from its signature; cutShort: it ends before its end chunk, and
    // the picture carries the notice that it does.
    static LoadedPicture decode(QIODevice &device, QSize visibleSize, bool cutShort);
};
