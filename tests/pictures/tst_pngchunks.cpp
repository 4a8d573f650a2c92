// SPDX-License-Identifier: GPL-3.0-or-later
// What of a PNG file its decoder is given: the chunks that only describe the picture never
// reach it, a critical chunk too long to be real cuts the file before it, and however many
// chunks hold the pixels, they all do.
#include "pictures/boundedfilereader.h"
#include "pictures/pngchunks.h"

#include <QTemporaryFile>
#include <QTest>
#include <QtEndian>

#include <algorithm>

#include <zlib.h>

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

quint32 checkValue(const QByteArray &typeAndData)
{
    return quint32(crc32(0, reinterpret_cast<const Bytef *>(typeAndData.constData()), uInt(typeAndData.size())));
}

// A whole chunk with its check value right, or wrong where asked.
QByteArray checkedChunk(const char *type, const QByteArray &data, bool wrongCheck = false)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), bytes.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray check(4, '\0');
    qToBigEndian<quint32>(checkValue(body) ^ (wrongCheck ? 1u : 0u), check.data());
    return bytes + body + check;
}

// The chunks of a PNG, or of the view a decoder reads of one: their types, data and whether
// their check values are right.
struct Chunk {
    QByteArray type;
    QByteArray data;
    bool checked;
};

QList<Chunk> chunksIn(const QByteArray &file)
{
    QList<Chunk> chunks;
    for (qsizetype at = 8; at + 12 <= file.size();) {
        const qsizetype length = qsizetype(qFromBigEndian<quint32>(file.constData() + at));
        if (at + 12 + length > file.size())
            break;
        const QByteArray body = file.mid(at + 4, 4 + length);
        chunks.append({body.left(4), body.mid(4),
                       checkValue(body) == qFromBigEndian<quint32>(file.constData() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

// The image data as the decoder inflates it: every IDAT chunk's data, in order.
QByteArray imageData(const QList<Chunk> &chunks)
{
    QByteArray data;
    for (const Chunk &chunk : chunks)
        if (chunk.type == "IDAT")
            data += chunk.data;
    return data;
}

// The file on disk that the walk reads, holding these bytes whole.
bool holds(QTemporaryFile &picture, const QByteArray &bytes)
{
    return picture.open() && picture.write(bytes) == bytes.size() && picture.flush();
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
    void runsOfPixelChunksReachTheDecoderAsOne_data();
    void runsOfPixelChunksReachTheDecoderAsOne();
    void aRunReadsTheSameFromAnywhere();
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
    QVERIFY(holds(picture, file));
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
    QVERIFY(holds(picture, file));
    BoundedFileReader view(picture, pngChunksToRead(picture, file.size()));
    const QByteArray read = view.readAll();
    QCOMPARE(read.size(), file.size());
    QVERIFY(read == file);
}

void TestPngChunks::runsOfPixelChunksReachTheDecoderAsOne_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("wrongChecks"); // among the chunks the decoder reads

    const QByteArray ihdr = checkedChunk("IHDR", QByteArray(13, 'h'));
    const QByteArray iend = checkedChunk("IEND", {});
    QByteArrayList oneByte;
    for (int i = 0; i < 1000; ++i)
        oneByte.append(checkedChunk("IDAT", QByteArray(1, char(i))));
    const QByteArray a = checkedChunk("IDAT", "first"), b = checkedChunk("IDAT", "second");
    const QByteArray c = checkedChunk("IDAT", "third"), d = checkedChunk("IDAT", "fourth");
    const QByteArray wrong = checkedChunk("IDAT", "wrong", true);
    const QByteArray text = checkedChunk("tEXt", "Comment\0x");
    // clang-format off
    QTest::newRow("one chunk stays as it is")   << png({ihdr, a, iend})    << QStringLiteral("IHDR IDAT IEND") << 0;
    QTest::newRow("two chunks are one")         << png({ihdr, a, b, iend}) << QStringLiteral("IHDR IDAT IEND") << 0;
    QTest::newRow("1000 one-byte chunks are one") << png(QByteArrayList{ihdr} + oneByte + QByteArrayList{iend})
                                                << QStringLiteral("IHDR IDAT IEND") << 0;
    QTest::newRow("texts between them are left out") << png({ihdr, a, text, b, text, c, iend})
                                                << QStringLiteral("IHDR IDAT IEND") << 0;
    QTest::newRow("an empty chunk among them")  << png({ihdr, a, checkedChunk("IDAT", {}), b, iend})
                                                << QStringLiteral("IHDR IDAT IEND") << 0;
    QTest::newRow("chunks of 1 KB are one")     << png({ihdr, checkedChunk("IDAT", QByteArray(1024, 'a')), checkedChunk("IDAT", QByteArray(1024, 'b')), iend})
                                                << QStringLiteral("IHDR IDAT IEND") << 0;
    QTest::newRow("a chunk of 1 KB and a byte ends the run") << png({ihdr, a, b, checkedChunk("IDAT", QByteArray(1025, 'c')), c, d, iend})
                                                << QStringLiteral("IHDR IDAT IDAT IDAT IEND") << 0;
    QTest::newRow("a chunk that changes pixels ends the run") << png({ihdr, a, b, checkedChunk("gAMA", "1234"), c, d, iend})
                                                << QStringLiteral("IHDR IDAT gAMA IDAT IEND") << 0;
    QTest::newRow("a wrong check value in the first chunk: all as they are")
        << png({ihdr, wrong, a, b, iend}) << QStringLiteral("IHDR IDAT IDAT IDAT IEND") << 1;
    QTest::newRow("in the second: all as they are")
        << png({ihdr, a, wrong, b, c, iend}) << QStringLiteral("IHDR IDAT IDAT IDAT IDAT IEND") << 1;
    QTest::newRow("in the third: the two before it are one")
        << png({ihdr, a, b, wrong, c, d, iend}) << QStringLiteral("IHDR IDAT IDAT IDAT IDAT IEND") << 1;
    QTest::newRow("in the last: those before it are one")
        << png({ihdr, a, b, c, wrong, iend}) << QStringLiteral("IHDR IDAT IDAT IEND") << 1;
    // The cut chunk, read on into the end chunk put after it, has no right check value.
    QTest::newRow("a run cut by the file's end: those before the cut are one")
        << png({ihdr, a, b, c.left(10)}) << QStringLiteral("IHDR IDAT IDAT …") << 1;
    QTest::newRow("without an end chunk")       << png({ihdr, a, b}) << QStringLiteral("IHDR IDAT IEND") << 0;
    // Past a wrong check value each chunk of pixels with a left-out one after it is a piece of
    // its own, the end chunk one more: the view holds at most 65 536 pieces, and is cut after
    // the last, as a file that ends early.
    QTest::newRow("past a wrong check value, 65 535 chunks between left-out ones and the end: all")
        << png(QByteArrayList{ihdr, wrong} + QByteArrayList(65535, a + text) + QByteArrayList{iend})
        << QStringLiteral("IHDR IDAT") + QStringLiteral(" IDAT").repeated(65535) + QStringLiteral(" IEND") << 1;
    QTest::newRow("past a wrong check value, 65 537 chunks between left-out ones: cut after 65 536")
        << png(QByteArrayList{ihdr, wrong} + QByteArrayList(65537, a + text) + QByteArrayList{iend})
        << QStringLiteral("IHDR IDAT") + QStringLiteral(" IDAT").repeated(65536) + QStringLiteral(" IEND") << 1;
    // clang-format on
}

// The decoder reads a run of chunks of image data as one, with the same data in the same
// order and a right check value; a wrong one in the file reaches it as it is, and so does
// every chunk after it.
void TestPngChunks::runsOfPixelChunksReachTheDecoderAsOne()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, read);
    QFETCH(int, wrongChecks);
    QTemporaryFile picture;
    QVERIFY(holds(picture, file));
    BoundedFileReader view(picture, pngChunksToRead(picture, file.size()));
    const QByteArray decoded = view.readAll();
    QCOMPARE(typesIn(decoded), read);
    const QList<Chunk> given = chunksIn(decoded);
    // Where the file is cut, the decoder reads on into the end chunk put after it, and finds it short.
    if (read.endsWith(u'…'))
        QVERIFY(imageData(given).startsWith(imageData(chunksIn(file))));
    else if (QByteArray(QTest::currentDataTag()).contains("cut after"))
        QVERIFY(imageData(chunksIn(file)).startsWith(imageData(given)));
    else
        QCOMPARE(imageData(given), imageData(chunksIn(file)));
    QCOMPARE(std::count_if(given.cbegin(), given.cend(), [](const Chunk &chunk) { return !chunk.checked; }),
             wrongChecks);
}

// Reading the view from anywhere in a run gives the same bytes as reading it from its start.
void TestPngChunks::aRunReadsTheSameFromAnywhere()
{
    QByteArrayList chunks{checkedChunk("IHDR", QByteArray(13, 'h'))};
    for (int i = 0; i < 5000; ++i)
        chunks.append(checkedChunk("IDAT", QByteArray(1 + i % 5, char(i))));
    chunks.append(checkedChunk("IEND", {}));
    const QByteArray file = png(chunks);
    QTemporaryFile picture;
    QVERIFY(holds(picture, file));
    BoundedFileReader view(picture, pngChunksToRead(picture, file.size()));
    const QByteArray whole = view.readAll();
    QCOMPARE(typesIn(whole), QStringLiteral("IHDR IDAT IEND"));
    for (const qint64 at :
         {qint64(40), qint64(5000), qint64(33), qint64(14999), qint64(whole.size() - 20), qint64(100)}) {
        QVERIFY(view.seek(at));
        QCOMPARE(view.read(700), whole.mid(at, 700));
    }
}

QTEST_GUILESS_MAIN(TestPngChunks)
#include "tst_pngchunks.moc"
