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
// progressive picture's coefficients, at most MarkerLimit markers are read, and the work of
// decoding, counted in blocks of 8 × 8 coefficients begun in each scan and in bytes read, each
// at what its kind of scan costs, stops at WorkLimit: the picture is then shown as far as it
// was read. Before the first scan, where nothing can be shown yet, a file whose headers take
// more than WorkLimit bytes beside the markers passed over is refused.
class JpegDecoder
{
public:
    enum class Outcome {
        Whole,     // every pixel that can show is as the file says
        EndsEarly, // the file ends before the last visible row, or before its last scan
        WorkCut,   // the work bound was reached: later scans or rows are left out
        TooLarge,  // its decoding would need more memory than allowed
        TooManyMarkers,
        Damaged, // nothing can be shown
    };
    struct Result {
        QImage image; // RGB32; null unless the outcome is Whole, EndsEarly or WorkCut
        Outcome outcome = Outcome::Damaged;
        QSize size = {}; // the whole picture's size, where the file told it
    };

    // More markers than any camera or editor writes: a file with more is refused.
    static constexpr int MarkerLimit = 10'000;
    // A byte of entropy data costs the decoder about as much as a block of a scan; a scan
    // that refines the AC coefficients costs RefinementWeight times that, by the block and by
    // the byte (some 45 ns each on the machine the bound was set on, against at most 20 ns in
    // any other scan). The bound is what decodes in under 0.45 s there, whether in blocks
    // (empty refinements of a 32-megapixel grey picture, repeated) or in data (a refinement of
    // grain, repeated). A progressive photo of some 30 megapixels decodes whole within it.
    static constexpr qint64 WorkPerByte = 1;
    static constexpr qint64 RefinementWeight = 2;
    static constexpr qint64 WorkLimit = 16 * 1024 * 1024;

    static bool isJpeg(QByteArrayView head);

    // The device is read from its start. memoryLimit bounds what the decoder allocates,
    // the visible picture included.
    static Result decode(QIODevice &device, QSize visibleSize, qint64 memoryLimit);
};
