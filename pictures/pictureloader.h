// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What reading a picture file gave: the picture, or in Russian why there is none.
struct LoadedPicture {
    QImage image;
    QString error;
    // Beside an image: why it shows only part of the picture, in Russian; empty otherwise.
    QString notice = {};

    bool ok() const { return error.isEmpty(); }
};

// Reads the picture files the user picks, of the kinds pictureformats names: JPEG, PNG and
// GIF through Qt's image readers, BMP through the bitmap decoder of our own metafile player
// (bmpdecoder), WMF and EMF through that player, the format told by the content and never
// by the name. A picture shows at its own size from the top left corner and is cut at the
// window's edges, so only its part within visibleSize is decoded where the format allows
// it: a huge photo costs about what a screen-sized one does. Whatever the file holds, the answer is a picture or a reason,
// within a bounded time and memory: the decoders read the file through a bounded view of
// it, and a picture whose decoding would need more memory than the bound allows is refused
// before it starts.
class PictureLoader
{
public:
    // What decoding a picture may take at once, the decoder's own buffers and the whole
    // picture of a format that cannot be cut while it is read; larger pictures are refused.
    static constexpr qint64 AllocationLimitMegabytes = 128;
    // At most this much of a file is read: a picture at the allocation bound fits in it, and
    // what lies beyond counts as missing.
    static constexpr qint64 ReadLimitMegabytes = 192;
    // A metafile is read whole before it is drawn.
    static constexpr qint64 MetafileLimitMegabytes = 64;

    static LoadedPicture load(const QString &fileName, QSize visibleSize);
};
