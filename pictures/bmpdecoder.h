// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/pictureloader.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QSize>

// BMP files: a 14-byte file header, then a device-independent bitmap, which the metafile
// player's own decoder reads, so that one source holds the format. Only the part of the
// bitmap within visibleSize from the top left corner is decoded, and only the bits it needs
// are read; a bitmap larger than the loader's allocation bound is refused as before, and
// one whose bits end early shows what they reach with a notice.
class BmpDecoder
{
public:
    static bool isBmp(QByteArrayView head) { return head.startsWith("BM"); }

    // file is open for reading at any position; readable: how much of it may be read.
    static LoadedPicture decode(QIODevice &file, qint64 readable, QSize visibleSize);
};
