// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// What reading a picture file gave: the picture, or in Russian why there is none.
struct LoadedPicture {
    QImage image;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// Reads the picture files the user picks, of the kinds pictureformats names: BMP, JPEG,
// PNG and GIF through Qt's image readers, WMF and EMF through our own metafile player, the format told by the content and never by the name. A picture shows at its own size
// from the top left corner and is cut at the window's edges, so only its part within
// visibleSize is decoded where the format allows it: a huge photo costs about what a
// screen-sized one does. Whatever the file holds, the answer is a picture or a reason.
class PictureLoader
{
public:
    // No image that needs more memory than this is made; larger pictures are refused.
    static constexpr int AllocationLimitMegabytes = 256;

    static LoadedPicture load(const QString &fileName, QSize visibleSize);
};
