// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/messages.h"
#include "pictures/pictureloader.h"
#include "pictures/picturemessages.h"
#include "platform/localfilename.h"
#include "tests/support/emfwriter.h"
#include "tests/support/picturefixtures.h"
#include "tests/support/wmfwriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace picturefixtures;

namespace {

const QColor Red(200, 30, 30);
const QColor Green(30, 200, 30);
const QColor Blue(30, 30, 200);
const QColor Yellow(230, 230, 40);

const QSize Screen(1920, 1080);

QByteArray randomBytes(int count, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(count, '\0');
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The image saved as a PNG by Qt, which writes 16-bit samples for these formats, with a
// tRNS chunk put in after the header: the samples of its transparent colour.
QByteArray pngWithTransparentColour(const QImage &image, const QList<quint16> &samples)
{
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return {};
    }
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(2 * samples.size()), chunk.data());
    chunk += "tRNS";
    for (const quint16 sample : samples) {
        chunk += char(sample >> 8);
        chunk += char(sample & 0xFF);
    }
    QByteArray crc(4, '\0');
    const QByteArray body = chunk.mid(4);
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                          crc.data());
    const qsizetype afterHeader = 8 + 12 + 13;
    return png.insert(afterHeader, chunk + crc);
}

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void readsEachFormatByItsContent_data();
    void readsEachFormatByItsContent();
    void refusesWhatItCannotShow_data();
    void refusesWhatItCannotShow();
    void shownInPartSaysWhy_data();
    void shownInPartSaysWhy();
    void sixteenBitPngWithATransparentColour_data();
    void sixteenBitPngWithATransparentColour();
    void pipeIsRefusedWithoutWaiting();
    void decodesOnlyWhatCanShow_data();
    void decodesOnlyWhatCanShow();
    void keepsItsOwnSizeWhereItFits_data();
    void keepsItsOwnSizeWhereItFits();
    void hugePhotoIsReadClippedNotRefused();
    void hugeMetafileIsDrawnClippedNotRefused();
    void truncatedJpegShowsItsTop();
    void nameInAnEightBitEncodingIsOpenedByItsBytes();
    void dialogNameFindsTheFileItStandsFor();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString writeQuadrants600x400(const QString &stem, const QString &format) const;

    QTemporaryDir m_dir;
};

void TestPictureLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QImage picture = quadrants(40, 30);
    QVERIFY(save(picture, path(QStringLiteral("picture.bmp")), "BMP"));
    QVERIFY(save(picture, path(QStringLiteral("picture.png")), "PNG"));
    QVERIFY(save(picture, path(QStringLiteral("picture.jpg")), "JPG"));
    QVERIFY(writeFile(path(QStringLiteral("picture.gif")), gif(picture)));
    QVERIFY(writeFile(path(QStringLiteral("picture.wmf")), quadrantsMetafile(40, 30)));
    QVERIFY(writeFile(path(QStringLiteral("metafile-named.jpg")), quadrantsMetafile(40, 30)));
    // The names lie; the content tells.
    QVERIFY(save(picture, path(QStringLiteral("png-named.bmp")), "PNG"));
    QVERIFY(save(picture, path(QStringLiteral("png-named.wmf")), "PNG"));
    QVERIFY(save(picture, path(QStringLiteral("jpeg-named.gif")), "JPG"));
    QVERIFY(save(picture, path(QStringLiteral("bitmap-without-suffix")), "BMP"));
    QVERIFY(writeFile(path(QStringLiteral("top-down.bmp")), topDownBitmap(picture)));
}

void TestPictureLoader::readsEachFormatByItsContent_data()
{
    // clang-format off
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("bitmap") << "picture.bmp" << 0;
    QTest::newRow("PNG") << "picture.png" << 0;
    QTest::newRow("JPEG") << "picture.jpg" << 12;
    QTest::newRow("GIF") << "picture.gif" << 0;
    QTest::newRow("metafile") << "picture.wmf" << 0;
    QTest::newRow("metafile named .jpg") << "metafile-named.jpg" << 0;
    QTest::newRow("PNG named .bmp") << "png-named.bmp" << 0;
    QTest::newRow("PNG named .wmf") << "png-named.wmf" << 0;
    QTest::newRow("JPEG named .gif") << "jpeg-named.gif" << 12;
    QTest::newRow("bitmap without a suffix") << "bitmap-without-suffix" << 0;
    QTest::newRow("bitmap whose rows run from the top") << "top-down.bmp" << 0;
    // clang-format on
}

void TestPictureLoader::readsEachFormatByItsContent()
{
    QFETCH(QString, file);
    QFETCH(int, tolerance);
    const LoadedPicture loaded = PictureLoader::load(path(file), Screen);
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.notice, QString());
    QCOMPARE(loaded.image.size(), QSize(40, 30));
    // Away from the quadrants' borders, where JPEG blurs.
    const std::pair<QPoint, QColor> samples[] = {{{4, 4}, Red},      {{35, 4}, Green}, {{4, 25}, Blue},
                                                 {{35, 25}, Yellow}, {{0, 0}, Red},    {{39, 29}, Yellow}};
    for (const auto &[point, colour] : samples) {
        const QColor seen = loaded.image.pixelColor(point);
        QVERIFY2(near(seen, colour, tolerance),
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(point.x()).arg(point.y()).arg(seen.name())));
    }
}

void TestPictureLoader::refusesWhatItCannotShow_data()
{
    // clang-format off
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // written unless null
    QTest::addColumn<QString>("reason");

    const QByteArray none;
    QTest::newRow("missing") << "missing.bmp" << none << "такого файла нет";
    QTest::newRow("folder") << "." << none << "это папка, а не файл";
    QTest::newRow("empty") << "empty.bmp" << QByteArray("") << "файл пуст";
    QTest::newRow("random bytes named .bmp") << "noise.bmp" << randomBytes(4096, 7)
                                             << "это не рисунок BMP, JPEG, PNG, GIF, WMF или EMF";
    QTest::newRow("text named .jpg") << "text.jpg" << QByteArray("площадь круга\n")
                                     << "это не рисунок BMP, JPEG, PNG, GIF, WMF или EMF";
    QTest::newRow("bitmap header, no pixels") << "header.bmp" << bitmapHeader(64, 64)
                                              << "рисунок повреждён, из него ничего не удалось прочитать";
    QTest::newRow("PNG signature, then noise") << "broken.png" << (QByteArray("\x89PNG\r\n\x1a\n") + randomBytes(200, 3))
                                               << "рисунок повреждён, из него ничего не удалось прочитать";
    QTest::newRow("bitmap of 9000 × 9000") << "huge.bmp" << bitmapHeader(9000, 9000)
                                             << "рисунок слишком велик (9000 × 9000 точек), его не прочитать";
    // 128 MB of pixels at most, as when Qt's reader read bitmaps: 8192 × 4096 fits.
    QTest::newRow("bitmap of 8192 × 4097") << "past.bmp" << bitmapHeader(8192, 4097)
                                           << "рисунок слишком велик (8192 × 4097 точек), его не прочитать";
    QTest::newRow("bitmap whose header says 1499070473 × 1619001351") << "vast.bmp" << bitmapHeader(1499070473, 1619001351)
                                                                      << "рисунок слишком велик (1499070473 × 1619001351 точек), его не прочитать";
    QTest::newRow("metafile that draws nothing") << "blank.wmf" << WmfWriter().windowExt(40, 30).bytes()
                                                 << metafile::messages::nothingDrawn();
    // clang-format on
}

void TestPictureLoader::refusesWhatItCannotShow()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    if (!content.isNull())
        QVERIFY(writeFile(path(file), content));
    const LoadedPicture loaded = PictureLoader::load(path(file), Screen);
    QCOMPARE(loaded.error, reason);
    QVERIFY(loaded.image.isNull());
    QVERIFY(!loaded.ok());
}

void TestPictureLoader::shownInPartSaysWhy_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("drawn");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QPoint>("missing"); // left transparent; null where not checked
    QTest::addColumn<QString>("notice");

    // Noise, which PNG cannot squeeze, so that half the file is half the rows.
    QImage noise(64, 64, QImage::Format_RGB32);
    QRandomGenerator generator(5);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, generator.generate() | 0xFF000000u);
    QVERIFY(save(noise, path(QStringLiteral("noise.png")), "PNG"));
    QFile file(path(QStringLiteral("noise.png")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    const QByteArray quadrantsGif = gif(quadrants(400, 400));
    // A bitmap of 64 × 64 grey pixels whose file holds its lowest 20 rows.
    const QByteArray shortBitmap = bitmapHeader(64, 64) + QByteArray(20 * 64 * 3, '\x40');
    const QString cut = picturemessages::cutShort();

    // clang-format off
    QTest::newRow("metafile damaged after three quadrants") << quadrantsMetafileCutShort(40, 30) << QSize(40, 30)
                                                            << QPoint(4, 25) << Blue << QPoint(35, 25)
                                                            << metafile::messages::brokenAfterDrawing();
    QTest::newRow("metafile of more painting than a picture may do") << overworkedMetafile() << QSize(1024, 1024)
                                                                     << QPoint(500, 500) << Red << QPoint()
                                                                     << metafile::messages::tooMuchToDraw();
    QTest::newRow("BMP of 8192 × 4096, the largest, with its top row") << bitmapHeader(8192, -4096) + QByteArray(8192 * 3, '\x40') << Screen << QPoint(0, 0) << QColor(64, 64, 64) << QPoint(0, 1) << cut;
    QTest::newRow("BMP cut in its rows") << shortBitmap << QSize(64, 64) << QPoint(0, 63) << QColor(64, 64, 64) << QPoint(0, 0) << cut;
    QTest::newRow("PNG cut in its image data") << png.left(png.size() / 2) << QSize(64, 64) << QPoint(0, 0) << noise.pixelColor(0, 0) << QPoint() << cut;
    QTest::newRow("PNG without its end chunk") << png.chopped(12) << QSize(64, 64) << QPoint(63, 63) << noise.pixelColor(63, 63) << QPoint() << cut;
    QTest::newRow("GIF cut in its image data") << quadrantsGif.left(quadrantsGif.size() * 3 / 5) << QSize(400, 400) << QPoint(4, 4) << Red << QPoint() << cut;
    QTest::newRow("GIF without its trailer, its image whole") << quadrantsGif.chopped(1) << QSize(400, 400) << QPoint(395, 395) << Yellow << QPoint() << QString();
    // clang-format on
}

void TestPictureLoader::shownInPartSaysWhy()
{
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    QFETCH(QPoint, drawn);
    QFETCH(QColor, colour);
    QFETCH(QPoint, missing);
    QFETCH(QString, notice);
    QVERIFY(writeFile(path(QStringLiteral("part")), content));
    const LoadedPicture loaded = PictureLoader::load(path(QStringLiteral("part")), Screen);
    QCOMPARE(loaded.error, QString());
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.notice, notice);
    QCOMPARE(loaded.image.size(), size);
    QCOMPARE(loaded.image.pixelColor(drawn), colour);
    if (!missing.isNull())
        QCOMPARE(loaded.image.pixelColor(missing).alpha(), 0);
}

void TestPictureLoader::sixteenBitPngWithATransparentColour_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QRgb>("opaque"); // the colour of the pixels beside the transparent ones

    // The left half in the transparent colour, the right half a colour that differs from it
    // only in the low bytes of its samples, and so is no part of it.
    QImage rgb(8, 8, QImage::Format_RGBX64);
    QImage grey(8, 8, QImage::Format_Grayscale16);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            rgb.setPixelColor(x, y, QColor::fromRgba64(x < 4 ? 0x1234 : 0x1235, 0x5678, 0x9ABC));
            reinterpret_cast<quint16 *>(grey.scanLine(y))[x] = x < 4 ? 0x8000 : 0x8001;
        }
    }
    // clang-format off
    QTest::newRow("RGB") << pngWithTransparentColour(rgb, {0x1234, 0x5678, 0x9ABC}) << qRgb(18, 86, 154);
    QTest::newRow("grey") << pngWithTransparentColour(grey, {0x8000}) << qRgb(128, 128, 128);
    // clang-format on
}

void TestPictureLoader::sixteenBitPngWithATransparentColour()
{
    QFETCH(QByteArray, content);
    QFETCH(QRgb, opaque);
    QVERIFY(!content.isEmpty());
    QVERIFY(writeFile(path(QStringLiteral("sixteen.png")), content));
    const LoadedPicture loaded = PictureLoader::load(path(QStringLiteral("sixteen.png")), Screen);
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.notice, QString());
    QCOMPARE(loaded.image.size(), QSize(8, 8));
    for (const QPoint at : {QPoint(0, 0), QPoint(3, 7)})
        QCOMPARE(qAlpha(loaded.image.pixel(at)), 0);
    for (const QPoint at : {QPoint(4, 0), QPoint(7, 7)})
        QCOMPARE(loaded.image.pixel(at), opaque);
}

void TestPictureLoader::pipeIsRefusedWithoutWaiting()
{
    // Opening a pipe for reading waits for a writer that never comes.
    const QByteArray pipe = QFile::encodeName(path(QStringLiteral("pipe.bmp")));
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    const LoadedPicture loaded = PictureLoader::load(path(QStringLiteral("pipe.bmp")), Screen);
    QCOMPARE(loaded.error, QStringLiteral("это не обычный файл"));
}

// The 600 × 400 quadrants in the format, as stem.format in lower case; empty when it
// cannot be written. "TOP-DOWN" is a bitmap whose rows run from the top.
QString TestPictureLoader::writeQuadrants600x400(const QString &stem, const QString &format) const
{
    const QString file = path(stem + u'.' + format.toLower());
    const QImage picture = quadrants(600, 400);
    bool written = false;
    if (format == QLatin1String("WMF"))
        written = writeFile(file, quadrantsMetafile(600, 400));
    else if (format == QLatin1String("TOP-DOWN"))
        written = writeFile(file, topDownBitmap(picture));
    else
        written = save(picture, file, qPrintable(format));
    return written ? file : QString();
}

void TestPictureLoader::decodesOnlyWhatCanShow_data()
{
    // clang-format off
    // Readers that clip and those that do not.
    QTest::addColumn<QString>("format");
    for (const char *format : {"JPG", "PNG", "BMP", "WMF", "TOP-DOWN"})
        QTest::newRow(format) << QString::fromLatin1(format);
    // clang-format on
}

void TestPictureLoader::decodesOnlyWhatCanShow()
{
    // Cut at the visible area from the top left.
    QFETCH(QString, format);
    const QString file = writeQuadrants600x400(QStringLiteral("large"), format);
    QVERIFY(!file.isEmpty());
    const LoadedPicture loaded = PictureLoader::load(file, QSize(350, 150));
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.image.size(), QSize(350, 150));
    QVERIFY(near(loaded.image.pixelColor(10, 10), Red, 12));
    QVERIFY(near(loaded.image.pixelColor(340, 140), Green, 12));
}

void TestPictureLoader::keepsItsOwnSizeWhereItFits_data()
{
    // clang-format off
    QTest::addColumn<QString>("format");
    for (const char *format : {"JPG", "PNG", "BMP", "WMF"})
        QTest::newRow(format) << QString::fromLatin1(format);
    // clang-format on
}

void TestPictureLoader::keepsItsOwnSizeWhereItFits()
{
    // Taller than the visible area but narrower: cut at the bottom only, never widened.
    QFETCH(QString, format);
    const QString file = writeQuadrants600x400(QStringLiteral("tall"), format);
    QVERIFY(!file.isEmpty());
    const LoadedPicture loaded = PictureLoader::load(file, QSize(800, 150));
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.image.size(), QSize(600, 150));
}

void TestPictureLoader::hugePhotoIsReadClippedNotRefused()
{
    // A JPEG that announces 12000 × 9000 pixels, more than may be allocated at once: its
    // screen-sized corner is decoded all the same, from what data it has.
    QVERIFY(save(quadrants(64, 64), path(QStringLiteral("small.jpg")), "JPG"));
    QFile small(path(QStringLiteral("small.jpg")));
    QVERIFY(small.open(QIODevice::ReadOnly));
    QByteArray bytes = small.readAll();
    const qsizetype frame = bytes.indexOf("\xFF\xC0");
    QVERIFY(frame > 0);
    qToBigEndian<quint16>(9000, bytes.data() + frame + 5);
    qToBigEndian<quint16>(12000, bytes.data() + frame + 7);
    QVERIFY(writeFile(path(QStringLiteral("huge.jpg")), bytes));

    QElapsedTimer timer;
    timer.start();
    const LoadedPicture loaded = PictureLoader::load(path(QStringLiteral("huge.jpg")), Screen);
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.image.size(), Screen);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

void TestPictureLoader::hugeMetafileIsDrawnClippedNotRefused()
{
    // A poster of 3.2 × 4.1 m, about 12100 × 15500 pixels, far past what a picture may hold:
    // its top left screenful is drawn, with the red square where the whole would have it.
    EmfWriter poster({0, 0, 320000, 410000});
    poster.pen(1, 5, 0, 0)
        .select(1)
        .brush(2, 0, 0xFFFF0000)
        .select(2)
        .rectangle(10, 10, 50, 50)
        .rectangle(5000, 5000, 6000, 6000);
    QVERIFY(writeFile(path(QStringLiteral("poster.emf")), poster.bytes()));
    QElapsedTimer timer;
    timer.start();
    const LoadedPicture loaded = PictureLoader::load(path(QStringLiteral("poster.emf")), Screen);
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.image.size(), Screen);
    QCOMPARE(loaded.image.pixel(30, 30), 0xFFFF0000u);
    QCOMPARE(qAlpha(loaded.image.pixel(100, 100)), 0);
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

void TestPictureLoader::truncatedJpegShowsItsTop()
{
    // A red band over noise: the band is at the start of the data and survives the cut.
    QImage picture(200, 200, QImage::Format_RGB32);
    QRandomGenerator noise(11);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, y < 40 ? Red.rgb() : noise.generate() | 0xFF000000u);
    QVERIFY(save(picture, path(QStringLiteral("whole.jpg")), "JPG"));
    QFile whole(path(QStringLiteral("whole.jpg")));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QVERIFY(writeFile(path(QStringLiteral("truncated.jpg")), bytes.left(bytes.size() / 2)));

    const LoadedPicture loaded = PictureLoader::load(path(QStringLiteral("truncated.jpg")), Screen);
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.image.size(), QSize(200, 200));
    QVERIFY(near(loaded.image.pixelColor(100, 10), Red, 12));
}

void TestPictureLoader::nameInAnEightBitEncodingIsOpenedByItsBytes()
{
    // «рисунок.bmp» as a system set to the Cyrillic Windows encoding writes it: not UTF-8.
    const QByteArray name = QFile::encodeName(m_dir.path()) + "/\xF0\xE8\xF1\xF3\xED\xEE\xEA.bmp";
    // QTemporaryDir removes by names decoded as UTF-8, which no longer name this file.
    const auto removeByBytes = qScopeGuard([&name] { ::unlink(name.constData()); });
    {
        QFile source(path(QStringLiteral("picture.bmp")));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        QCOMPARE(::close(fd), 0);
    }
    const QString fileName = LocalFileName::fromBytes(name);
    QCOMPARE(LocalFileName::toBytes(fileName), name);
    const LoadedPicture loaded = PictureLoader::load(fileName, Screen);
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.image.size(), QSize(40, 30));
    // Decoded the way Qt decodes names, the bytes are lost and there is no such file.
    QCOMPARE(PictureLoader::load(QFile::decodeName(name), Screen).error, QStringLiteral("такого файла нет"));
}

void TestPictureLoader::dialogNameFindsTheFileItStandsFor()
{
    // Qt's dialog lists the folder with every undecodable byte as U+FFFD: the one entry that
    // reads so is the file meant; with two such entries the name stays as it is.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + "/\xCF\xE0\xEF\xEA\xE0"; // «Папка»
    const QByteArray file = folder + "/\xF4\xEE\xED.bmp";                              // «фон.bmp»
    const QByteArray twin = folder + "/\xF4\xEE\xEE.bmp";                              // reads as the same three U+FFFD
    // QTemporaryDir removes by names decoded as UTF-8, which no longer name these.
    const auto removeByBytes = qScopeGuard([&] {
        ::unlink(twin.constData());
        ::unlink(file.constData());
        ::rmdir(folder.constData());
    });
    QCOMPARE(::mkdir(folder.constData(), 0700), 0);
    QCOMPARE(::close(::open(file.constData(), O_WRONLY | O_CREAT, 0600)), 0);
    const QString shown = QFile::decodeName(file);
    QVERIFY(shown.contains(QChar::ReplacementCharacter));
    QCOMPARE(LocalFileName::toBytes(LocalFileName::fromDialog(shown)), file);
    QCOMPARE(LocalFileName::fromDialog(path(QStringLiteral("picture.bmp"))), path(QStringLiteral("picture.bmp")));

    QCOMPARE(::close(::open(twin.constData(), O_WRONLY | O_CREAT, 0600)), 0);
    QCOMPARE(LocalFileName::fromDialog(shown), shown);
}

QTEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
