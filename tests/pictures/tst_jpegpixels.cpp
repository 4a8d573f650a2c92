// SPDX-License-Identifier: GPL-3.0-or-later
// The loader decodes JPEG itself, through libjpeg: every kind of file a camera, a scanner or
// an editor writes must give the pixels Qt's JPEG reader gives, read as the loader used to
// read it (its size cut to what shows, its Exif orientation not applied), then made 32-bit.
// The files are written here with libjpeg, with the settings each case names.
#include "pictures/pictureloader.h"
#include "tests/support/picturefixtures.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

using namespace picturefixtures;

namespace {

enum class Colours { Grey, YCbCr, Rgb, Cmyk, Ycck };

struct JpegSettings {
    Colours colours = Colours::YCbCr;
    int sampling = 2; // horizontal and vertical sampling of the first component
    bool progressive = false;
    int restartRows = 0;     // a restart marker every so many rows of blocks
    bool exifTurned = false; // an Exif orientation of 6: turn a quarter clockwise to show
};

// Smooth gradients with a little grain and a sharp edge, so that every block has detail
// and the upsampling at every column counts.
QImage scene(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 noise = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 29);
            const int edge = (x / 13 + y / 11) % 2 ? 60 : 0;
            image.setPixel(
                x, y,
                qRgb((255 * x / width + grain) & 255, (255 * y / height + edge) & 255, (x * y / 7 + grain) & 255));
        }
    return image;
}

// The Exif marker of a camera held upright: only its orientation tag.
QByteArray exifTurnedAQuarter()
{
    static const char marker[] = "Exif\0\0"
                                 "MM\0\x2A\0\0\0\x08"
                                 "\0\x01"
                                 "\x01\x12\0\x03\0\0\0\x01\0\x06\0\0"
                                 "\0\0\0\0";
    return QByteArray(marker, sizeof marker - 1);
}

struct WriteErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

extern "C" void stopWriting(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<WriteErrors *>(info->err)->jump, 1);
}

QByteArray jpeg(const QImage &image, const JpegSettings &settings)
{
    const bool cmyk = settings.colours == Colours::Cmyk || settings.colours == Colours::Ycck;
    const int components = settings.colours == Colours::Grey ? 1 : cmyk ? 4 : 3;
    std::vector<JSAMPLE> row(size_t(image.width()) * size_t(components));
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct info;
    WriteErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = stopWriting;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    switch (settings.colours) {
    case Colours::Rgb: jpeg_set_colorspace(&info, JCS_RGB); break;
    case Colours::Cmyk: jpeg_set_colorspace(&info, JCS_CMYK); break;
    case Colours::Ycck: jpeg_set_colorspace(&info, JCS_YCCK); break;
    default: break;
    }
    info.comp_info[0].h_samp_factor = settings.sampling;
    info.comp_info[0].v_samp_factor = settings.sampling;
    if (cmyk)
        info.comp_info[3].h_samp_factor = info.comp_info[3].v_samp_factor = settings.sampling;
    info.restart_in_rows = settings.restartRows;
    if (settings.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    if (settings.exifTurned) {
        const QByteArray exif = exifTurnedAQuarter();
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(exif.constData()),
                          unsigned(exif.size()));
    }
    while (info.next_scanline < info.image_height) {
        const int y = int(info.next_scanline);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            JSAMPLE *out = row.data() + size_t(x) * size_t(components);
            if (components == 1) {
                out[0] = JSAMPLE(qGray(pixel));
            } else if (components == 3) {
                out[0] = JSAMPLE(qRed(pixel));
                out[1] = JSAMPLE(qGreen(pixel));
                out[2] = JSAMPLE(qBlue(pixel));
            } else {
                // Inverted, as Adobe writes CMYK; black from the grain.
                out[0] = JSAMPLE(qRed(pixel));
                out[1] = JSAMPLE(qGreen(pixel));
                out[2] = JSAMPLE(qBlue(pixel));
                out[3] = JSAMPLE(255 - (x + y) % 97);
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

// How the loader read a JPEG before it decoded them itself.
QImage asQtReads(const QString &path, QSize visibleSize)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QRect whole(QPoint(0, 0), reader.size());
    const QRect shown = whole.intersected(QRect(QPoint(0, 0), visibleSize));
    if (shown != whole)
        reader.setClipRect(shown);
    QImage image(shown.size(), reader.imageFormat());
    image.fill(0);
    if (!reader.read(&image))
        return {};
    return image.convertToFormat(QImage::Format_RGB32);
}

// Qt's reader from 6.8 on hands CMYK out as CMYK, which QImage turns into RGB with rounding
// of its own; before, the reader turned it into RGB itself, as the loader does now.
bool qtRoundsCmykItself(const QString &path)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return QImageReader(path).imageFormat() == QImage::Format_CMYK8888;
#else
    Q_UNUSED(path);
    return false;
#endif
}

} // namespace

Q_DECLARE_METATYPE(JpegSettings)

class TestJpegPixels : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameAsQtsReader_data();
    void sameAsQtsReader();
    void fileThatEndsEarlyShowsWhatWasReadAndSaysSo_data();
    void fileThatEndsEarlyShowsWhatWasReadAndSaysSo();

private:
    QTemporaryDir m_dir;
};

void TestJpegPixels::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(m_dir.isValid());
}

void TestJpegPixels::sameAsQtsReader_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<JpegSettings>("settings");
    QTest::addColumn<QSize>("visible");
    QTest::addColumn<QImage::Format>("format"); // what the loader hands the window

    const QSize all(4000, 4000);
    // Cut at a column inside a group of samples and at one on its border, and at rows alike.
    const QSize cutInside(101, 77);
    const QSize cutOnBorder(96, 64);
    const QImage::Format rgb = QImage::Format_RGB32;
    const QImage::Format grey = QImage::Format_Grayscale8;
    // clang-format off
    QTest::newRow("colour 4:2:0, whole")            << QSize(300, 200) << JpegSettings{} << all << rgb;
    QTest::newRow("colour 4:2:0, cut inside")       << QSize(300, 200) << JpegSettings{} << cutInside << rgb;
    QTest::newRow("colour 4:2:0, cut on a border")  << QSize(300, 200) << JpegSettings{} << cutOnBorder << rgb;
    QTest::newRow("colour 4:4:4, cut inside")       << QSize(300, 200) << JpegSettings{Colours::YCbCr, 1} << cutInside << rgb;
    QTest::newRow("odd size, whole")                << QSize(157, 93) << JpegSettings{} << all << rgb;
    QTest::newRow("RGB without a transform")        << QSize(300, 200) << JpegSettings{Colours::Rgb, 1} << cutInside << rgb;
    QTest::newRow("grey, whole")                    << QSize(300, 200) << JpegSettings{Colours::Grey, 1} << all << grey;
    QTest::newRow("grey, cut inside")               << QSize(300, 200) << JpegSettings{Colours::Grey, 1} << cutInside << grey;
    QTest::newRow("grey, odd size, whole")          << QSize(157, 93) << JpegSettings{Colours::Grey, 1} << all << grey;
    QTest::newRow("CMYK, whole")                    << QSize(300, 200) << JpegSettings{Colours::Cmyk, 1} << all << rgb;
    QTest::newRow("CMYK, cut inside")               << QSize(300, 200) << JpegSettings{Colours::Cmyk, 1} << cutInside << rgb;
    QTest::newRow("YCCK, cut inside")               << QSize(300, 200) << JpegSettings{Colours::Ycck, 2} << cutInside << rgb;
    QTest::newRow("progressive, whole")             << QSize(300, 200) << JpegSettings{Colours::YCbCr, 2, true} << all << rgb;
    QTest::newRow("progressive, cut inside")        << QSize(300, 200) << JpegSettings{Colours::YCbCr, 2, true} << cutInside << rgb;
    QTest::newRow("progressive grey, cut inside")   << QSize(300, 200) << JpegSettings{Colours::Grey, 1, true} << cutInside << grey;
    QTest::newRow("progressive CMYK, cut inside")   << QSize(300, 200) << JpegSettings{Colours::Cmyk, 1, true} << cutInside << rgb;
    QTest::newRow("restart every row, whole")       << QSize(300, 200) << JpegSettings{Colours::YCbCr, 2, false, 1} << all << rgb;
    QTest::newRow("restart every row, cut inside")  << QSize(300, 200) << JpegSettings{Colours::YCbCr, 2, false, 1} << cutInside << rgb;
    QTest::newRow("restart, progressive, cut")      << QSize(300, 200) << JpegSettings{Colours::YCbCr, 2, true, 2} << cutInside << rgb;
    // The picture shows as it is stored: 300 wide and 200 high, not turned to stand upright.
    QTest::newRow("Exif orientation 6, whole")      << QSize(300, 200) << JpegSettings{Colours::YCbCr, 2, false, 0, true} << all << rgb;
    QTest::newRow("Exif orientation 6, cut inside") << QSize(300, 200) << JpegSettings{Colours::YCbCr, 2, false, 0, true} << cutInside << rgb;
    // clang-format on
}

void TestJpegPixels::sameAsQtsReader()
{
    QFETCH(QSize, size);
    QFETCH(JpegSettings, settings);
    QFETCH(QSize, visible);
    QFETCH(QImage::Format, format);
    const QByteArray bytes = jpeg(scene(size.width(), size.height()), settings);
    QVERIFY(!bytes.isEmpty());
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".jpg"));
    QVERIFY(writeFile(path, bytes));

    const QImage theirs = asQtReads(path, visible);
    QVERIFY(!theirs.isNull());
    const LoadedPicture ours = PictureLoader::load(path, visible);
    QCOMPARE(ours.error, QString());
    QCOMPARE(ours.notice, QString());
    QCOMPARE(ours.image.format(), format);
    QCOMPARE(firstDifference(ours.image, theirs, qtRoundsCmykItself(path) ? 1 : 0), QString());
}

void TestJpegPixels::fileThatEndsEarlyShowsWhatWasReadAndSaysSo_data()
{
    QTest::addColumn<JpegSettings>("settings");
    QTest::addColumn<QSize>("visible");
    QTest::addColumn<bool>("cutInView"); // whether the missing part would show

    // clang-format off
    QTest::newRow("baseline, the cut in view")        << JpegSettings{} << QSize(4000, 4000) << true;
    QTest::newRow("baseline, the cut below the view") << JpegSettings{} << QSize(300, 40) << false;
    QTest::newRow("progressive")                      << JpegSettings{Colours::YCbCr, 2, true} << QSize(4000, 4000) << true;
    // clang-format on
}

void TestJpegPixels::fileThatEndsEarlyShowsWhatWasReadAndSaysSo()
{
    QFETCH(JpegSettings, settings);
    QFETCH(QSize, visible);
    QFETCH(bool, cutInView);
    const QByteArray bytes = jpeg(scene(300, 200), settings);
    const QString path = m_dir.filePath(QStringLiteral("cut %1.jpg").arg(QString::fromLatin1(QTest::currentDataTag())));
    QVERIFY(writeFile(path, bytes.left(bytes.size() * 2 / 3)));

    const LoadedPicture ours = PictureLoader::load(path, visible);
    QCOMPARE(ours.error, QString());
    QCOMPARE(firstDifference(ours.image, asQtReads(path, visible)), QString());
    QCOMPARE(ours.notice.isEmpty(), !cutInView);
    if (cutInView)
        QCOMPARE(ours.notice, QStringLiteral("файл повреждён: он обрывается, не дойдя до конца рисунка"));
}

QTEST_MAIN(TestJpegPixels)
#include "tst_jpegpixels.moc"
