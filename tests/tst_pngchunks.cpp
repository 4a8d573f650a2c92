// SPDX-License-Identifier: GPL-3.0-or-later
// What of a PNG file its decoder is given: the chunks that only describe the picture never
// reach it, a critical chunk too long to be real cuts the file before it, and however many
// chunks hold the pixels, they all do.
#include "boundedfilereader.h"
#include "pngchunks.h"

#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>

namespace {

constexpr quint32 ChunkLimit = 1024 * 1024;

// A chunk of the given type whose length field says claimed; its data is as long as given
// (at most what it claims), and the check value is not looked at by the walk.
QByteArray chunk(const char *type, quint32 claimed, qsizetype given = -1)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(claimed, bytes.data());
    bytes += QByteArray(type, 4);
    bytes += QByteArray(given < 0 ? qsizetype(claimed) : given, 'd');
    if (given < 0)
        bytes += QByteArray(4, 'c');
    return bytes;
}

QByteArray png(const QByteArrayList &chunks)
{
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunks.join();
}

// The chunk types the decoder reads, in order; "…" where the view ends inside a chunk.
QString typesIn(const QByteArray &view)
{
    QStringList types;
    qsizetype at = 8;
    while (at + 8 <= view.size()) {
        const quint32 length = qFromBigEndian<quint32>(view.constData() + at);
        types.append(QString::fromLatin1(view.mid(at + 4, 4)));
        at += 12 + qsizetype(length);
    }
    if (at != view.size())
        types.append(QStringLiteral("…"));
    return types.join(u' ');
}

} // namespace

class TestPngChunks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void decoderReadsOnlyWhatMakesThePixels_data();
    void decoderReadsOnlyWhatMakesThePixels();
    void everyChunkOfPixelsReachesTheDecoder();
};

void TestPngChunks::decoderReadsOnlyWhatMakesThePixels_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("read");

    const QByteArray ihdr = chunk("IHDR", 13);
    const QByteArray idat = chunk("IDAT", 40);
    const QByteArray iend = chunk("IEND", 0);
    // clang-format off
    QTest::newRow("texts, profile, Exif and palette suggestions before the pixels")
        << png({ihdr, chunk("tEXt", 9), chunk("zTXt", 30), chunk("iTXt", 30), chunk("iCCP", 500), chunk("eXIf", 60), chunk("sPLT", 20), idat, iend})
        << QStringLiteral("IHDR IDAT IEND");
    QTest::newRow("the same after the pixels")
        << png({ihdr, idat, chunk("tEXt", 9), chunk("zTXt", 30), chunk("iTXt", 30), chunk("iCCP", 500), chunk("eXIf", 60), iend})
        << QStringLiteral("IHDR IDAT IEND");
    QTest::newRow("chunks that change the pixels stay")
        << png({ihdr, chunk("gAMA", 4), chunk("PLTE", 12), chunk("tRNS", 4), chunk("pHYs", 9), idat, iend})
        << QStringLiteral("IHDR gAMA PLTE tRNS pHYs IDAT IEND");
    QTest::newRow("unknown extra of 1 MB stays")
        << png({ihdr, chunk("abCd", ChunkLimit), idat, iend}) << QStringLiteral("IHDR abCd IDAT IEND");
    QTest::newRow("unknown extra of 1 MB and a byte is left out")
        << png({ihdr, chunk("abCd", ChunkLimit + 1), idat, iend}) << QStringLiteral("IHDR IDAT IEND");
    QTest::newRow("critical chunk of 1 MB stays")
        << png({ihdr, chunk("PLTE", ChunkLimit), idat, iend}) << QStringLiteral("IHDR PLTE IDAT IEND");
    QTest::newRow("critical chunk of 1 MB and a byte cuts the file before it")
        << png({ihdr, chunk("PLTE", ChunkLimit + 1), idat, iend}) << QStringLiteral("IHDR IEND");
    QTest::newRow("critical chunk claiming 2 GB cuts the file before it")
        << png({ihdr, idat, chunk("PLTE", 0x7FFFFFFF, 100), idat, iend}) << QStringLiteral("IHDR IDAT IEND");
    QTest::newRow("extra claiming more than the file is left out")
        << png({ihdr, idat, chunk("tIME", 0x7FFFFFFF, 100)}) << QStringLiteral("IHDR IDAT IEND");
    // The end chunk added lies within what the cut chunk claims: the decoder finds it short.
    QTest::newRow("pixels cut short are kept as far as they go")
        << png({ihdr, chunk("IDAT", 4000, 1000)}) << QStringLiteral("IHDR IDAT …");
    QTest::newRow("empty pixel chunks are left out")
        << png({ihdr, chunk("IDAT", 0), idat, chunk("IDAT", 0), chunk("IDAT", 0), iend}) << QStringLiteral("IHDR IDAT IEND");
    QTest::newRow("without an end chunk one is added")
        << png({ihdr, idat}) << QStringLiteral("IHDR IDAT IEND");
    QTest::newRow("what follows the end chunk is not read")
        << png({ihdr, idat, iend, chunk("IDAT", 40)}) << QStringLiteral("IHDR IDAT IEND");
    // clang-format on
}

void TestPngChunks::decoderReadsOnlyWhatMakesThePixels()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, read);
    QTemporaryFile picture;
    QVERIFY(picture.open());
    QCOMPARE(picture.write(file), file.size());
    QVERIFY(picture.flush());
    BoundedFileReader view(picture, pngChunksToRead(picture, file.size()));
    QCOMPARE(typesIn(view.readAll()), read);
}

void TestPngChunks::everyChunkOfPixelsReachesTheDecoder()
{
    // More chunks than any count a walk might stop at, each with one byte of pixels.
    constexpr int Chunks = 300'000;
    QByteArrayList chunks{chunk("IHDR", 13)};
    for (int i = 0; i < Chunks; ++i)
        chunks.append(chunk("IDAT", 1));
    chunks.append(chunk("IEND", 0));
    const QByteArray file = png(chunks);
    QTemporaryFile picture;
    QVERIFY(picture.open());
    QCOMPARE(picture.write(file), file.size());
    QVERIFY(picture.flush());
    BoundedFileReader view(picture, pngChunksToRead(picture, file.size()));
    const QByteArray read = view.readAll();
    QCOMPARE(read.size(), file.size());
    QVERIFY(read == file);
}

QTEST_GUILESS_MAIN(TestPngChunks)
#include "tst_pngchunks.moc"
