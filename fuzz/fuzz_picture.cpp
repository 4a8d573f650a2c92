// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes picked as a picture, under each name a pupil's file may have: the loader gives a
// picture or a reason in Russian, the same whatever the name says. The fuzz run bounds the
// time of one input (all six loads) to ten seconds, room for six of the costliest metafile
// the player admits, and every allocation and the memory in use.
#include "pictures/pictureloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The screen the window can grow to: what the loader decodes of a larger picture.
constexpr QSize Screen(1280, 1024);
const char *const Names[] = {"picture.bmp", "picture.jpg", "picture.wmf", "picture.emf", "picture.png", "picture"};

QTemporaryDir *folder = nullptr;

[[noreturn]] void fail(const char *name, const char *what, const QString &detail = QString())
{
    std::fprintf(stderr, "%s: %s %s\n", name, what, qPrintable(detail));
    std::abort();
}

bool isRussian(const QString &text)
{
    for (QChar c : text) {
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes on damaged input and unsupported window calls would bury the fuzzer's own
    // status lines; a fatal message still ends the run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static QGuiApplication application(*argc, *argv);
    // The files go into memory where the system has a folder there: writing six files for
    // every input to a disk that other work keeps busy can take longer than the time bound.
    static const QString where =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static QTemporaryDir temporary(where + QStringLiteral("/fuzz_picture-XXXXXX"));
    if (!temporary.isValid())
        fail("fuzz_picture", "no temporary folder");
    folder = &temporary;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    LoadedPicture first;
    for (const char *name : Names) {
        const QString path = folder->filePath(QString::fromLatin1(name));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
                fail(name, "cannot be written");
        }
        const LoadedPicture loaded = PictureLoader::load(path, Screen);

        if (loaded.ok() == loaded.image.isNull())
            fail(name, "gave",
                 loaded.ok() ? QStringLiteral("no picture and no reason") : QStringLiteral("a picture with a reason"));
        if (!loaded.ok() && !isRussian(loaded.error))
            fail(name, "gave a reason that is not in Russian:", loaded.error);
        if (loaded.ok()
            && loaded.image.sizeInBytes() > qsizetype(PictureLoader::AllocationLimitMegabytes) * 1024 * 1024)
            fail(name, "made a picture past the memory bound");

        // The content decides, never the name.
        if (name == Names[0]) {
            first = loaded;
        } else if (loaded.error != first.error || loaded.image != first.image) {
            fail(name, "differs from the same bytes named", QString::fromLatin1(Names[0]));
        }
    }
    return 0;
}
