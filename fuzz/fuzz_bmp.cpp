// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a BMP file, as the loader reads one, through the bitmap decoder that
// metafiles' bitmaps go through too: a picture or a Russian reason, never both or neither;
// a picture no larger than the screen it is decoded for, and a notice only beside one; the
// same answer at a second reading. Bytes that do not begin as a BMP file are kept out.
#include "pictures/bmpdecoder.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Smaller than a real screen, so that a bitmap claiming any size costs little to decode and
// more of them are cut at its edges, the way a larger one is cut at a real screen's.
constexpr QSize Screen(320, 200);

[[noreturn]] void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "BMP file: %s %s\n", what, qPrintable(detail));
    std::abort();
}

LoadedPicture decode(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return BmpDecoder::decode(buffer, bytes.size(), Screen);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int count = *argc;
    static QGuiApplication application(count, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (!BmpDecoder::isBmp(bytes))
        return -1;
    const LoadedPicture loaded = decode(bytes);
    const QImage &image = loaded.image;
    if (loaded.ok() == image.isNull())
        fail("gave",
             loaded.ok() ? QStringLiteral("no picture and no reason") : QStringLiteral("a picture with a reason"));
    if (!loaded.ok() && !loaded.error.contains(QStringLiteral("рисун"))
        && !loaded.error.contains(QStringLiteral("памяти")))
        fail("gave a reason that does not say what is wrong with the picture:", loaded.error);
    if (!loaded.notice.isEmpty() && !loaded.ok())
        fail("gave a notice without a picture:", loaded.notice);
    if (image.width() > Screen.width() || image.height() > Screen.height())
        fail("made a picture larger than the screen:",
             QStringLiteral("%1 × %2").arg(image.width()).arg(image.height()));
    const LoadedPicture again = decode(bytes);
    if (again.error != loaded.error || again.notice != loaded.notice || again.image != image)
        fail("read otherwise the second time", QString());
    return 0;
}
