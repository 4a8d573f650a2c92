// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What both metafile targets check: any bytes of the chosen format give either a picture
// or a Russian reason, never both; a picture has the promised format, stays within the
// caps and is painted in bounded time and memory (libFuzzer's limits see to those two).
#include "pictures/metafile/metafile.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace metafilefuzz {

inline void startGui(int *argc, char ***argv)
{
    // Text needs the font database, which lives in the GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int count = *argc;
    static QGuiApplication application(count, *argv);
}

inline int check(const std::uint8_t *data, std::size_t size, metafile::Format format)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (metafile::detect(bytes) != format)
        return -1; // not this target's format: keep it out of the corpus
    const metafile::Picture picture = metafile::render(bytes);
    const QImage &image = picture.image;
    const bool fine = image.isNull() ? !picture.error.isEmpty()
                                     : picture.error.isEmpty() && image.format() == QImage::Format_ARGB32_Premultiplied
                                           && image.width() <= 16384 && image.height() <= 16384
                                           && qint64(image.width()) * image.height() <= 64 * 1024 * 1024;
    if (!fine) {
        std::fprintf(stderr, "metafile of %zu bytes: picture %dx%d, reason \"%s\"\n", size, image.width(),
                     image.height(), qPrintable(picture.error));
        std::abort();
    }
    return 0;
}

} // namespace metafilefuzz
