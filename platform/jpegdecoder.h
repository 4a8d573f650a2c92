// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QImage>
#include <QSize>

// Decodes a JPEG file through libjpeg's own interface, only the part of the picture that
// starts at the top left corner and fits in the visible size: the columns beyond it are not
// decoded, and decoding stops after the last row that shows. Grey, colour and CMYK or YCCK
// files come out as 32-bit RGB pictures with the pixels Qt's JPEG reader gives them; the
// picture is shown as it is stored, whatever orientation an Exif marker asks for.
//
// What a file can make the decoder do is bounded by rules that depend on the file alone,
// never on the machine's speed, so a file gives the same pixels on an idle or a busy machine:
// no marker is kept in memory, the library's own memory bound holds its buffers and a
// progressive picture's coefficients, at most MarkerLimit markers are read, and scans are
// read until their decoding work, counted in blocks of 8 × 8 coefficients, would pass
// ScanWorkLimit.
class JpegDecoder
{
public:
    enum class Outcome {
        Whole,     // every pixel that can show is as the file says
        EndsEarly, // the file ends before the last visible row, or before its last scan
        ScansCut,  // scans after the work bound are left out: a coarser picture than the file's
        TooLarge,  // its decoding would need more memory than allowed
        TooManyMarkers,
        Damaged, // nothing can be shown
    };
    struct Result {
        QImage image; // RGB32; null unless the outcome is Whole, EndsEarly or ScansCut
        Outcome outcome = Outcome::Damaged;
        QSize size = {}; // the whole picture's size, where the file told it
    };

    // More markers than any camera or editor writes: a file with more is refused.
    static constexpr int MarkerLimit = 10'000;
    // Blocks decoded over every scan: sixteen scans of the largest progressive picture the
    // memory bound admits. Its costliest file, a scan of that size repeated, decodes in about
    // half a second on the machine the bound was set on.
    static constexpr qint64 ScanWorkLimit = 16 * 1024 * 1024;

    static bool isJpeg(QByteArrayView head);

    // The device is read from its start. memoryLimit bounds what the decoder allocates,
    // the visible picture included.
    static Result decode(QIODevice &device, QSize visibleSize, qint64 memoryLimit);
};
