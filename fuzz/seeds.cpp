// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of every fuzz target: seeds/<target>/<seed>. Every seed is made
// here, by our own code, so the corpora hold no file from elsewhere.
#include "eventscript.h"
#include "fuzzdialogs.h"
#include "metafileseeds.h"
#include "platform/numbertext.h"
#include "tests/support/bytewriter.h"
#include "tests/support/picturefixtures.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Builds starting inputs in memory and writes them as numbered files, one folder per target. main
// pairs each folder with a function and hands that function a fresh SeedWriter, which makes the
// folder and counts from zero. The functions pass finished byte arrays to write, so the count is
// the only state carried from seed to seed, and the order of the calls settles the file names. A
// failure in write or encoded ends the program with status 1 and leaves the files already written
// in place.
class SeedWriter
{
public:
    SeedWriter(const QString &root, const char *target)
        : m_dir(QDir(root).filePath(QString::fromLatin1(target)))
    {
        // Makes missing parent folders too, and a folder that is already there is no error. If it
        // cannot be made, the first write stops the program.
        QDir().mkpath(m_dir);
    }

    void write(const QByteArray &bytes)
    {
        // Three digits are a minimum width: seed-000, seed-001, and after seed-999 comes
        // seed-1000. A second run overwrites files of the same number but does not remove higher
        // ones left by a longer run.
        QFile file(QDir(m_dir).filePath(QStringLiteral("seed-%1").arg(m_count++, 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", qPrintable(file.fileName()));
            std::exit(1);
        }
    }

private:
    QString m_dir;
    int m_count = 0;
};

// Copies the value in the machine's own byte order: 1.0f gives 00 00 80 3f on a little-endian
// machine.
QByteArray singleBytes(float value)
{
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Texts of the kinds a pupil types, some led by the four bytes of a single to round-trip.
void numberTextSeeds(SeedWriter &seeds)
{
    // Two of the literals are broken after a no-break space or a narrow no-break space in UTF-8. A
    // hex escape takes in every hex digit that follows it, so the digits after it need a literal
    // of their own.
    const char *const texts[] = {
        "",
        " ",
        "12",
        "2,5",
        "2.5",
        "-3",
        "+4",
        ",5",
        "5.",
        "1 000",
        "12abc",
        "1e3",
        "2,5E-1",
        "7e",
        "7e+",
        "1e400",
        "-1e400",
        "1e-400",
        "0,0000001",
        "340282350000000000000000000000000000000",
        "\xc2\xa0"
        "12",
        "1\xe2\x80\xaf"
        "000",
        "--1",
        "1..2",
        "0x10",
        "inf",
        "nan",
    };
    for (const char *text : texts)
        seeds.write(QByteArray(text));
    // min() of a float is the smallest normal positive value, not the most negative one.
    const float singles[] = {0.1f,
                             1.0f,
                             3.14f,
                             1e7f,
                             1e-4f,
                             9999999.0f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::min(),
                             -2.5f};
    // The raw bytes may hold zeros, as those of 1.0f do; joining byte arrays goes by length and
    // keeps them.
    for (float value : singles)
        seeds.write(singleBytes(value) + numberToText(value, u',').toUtf8());
}

// Every control once with everyday measures and answers, then with hostile ones, and one
// long run through all controls in turn.
void calculatorSeeds(SeedWriter &seeds)
{
    // Declared before the window that is given them, so that they are destroyed after it.
    FuzzDialogs dialogs;
    NoSettings settings;
    MainWindow window(dialogs, settings);
    const QList<eventscript::Control> controls = eventscript::clickableControls(window);
    const QList<QList<QByteArray>> measures = {
        {"3", "4", "5", "30", "15"},
        {"", " ", "abc", "-2", "0"},
        {"1e38", "3e38", "1e-45", "-1e38", "1e400"},
        {"2,5", "0.1", "1 000", "90", "60"},
    };
    QList<eventscript::Event> all;
    for (const eventscript::Control &control : controls) {
        for (const QList<QByteArray> &values : measures) {
            // The last part is the row twice over, ten values: 3, 4, 5, 30, 15 and the same again.
            const eventscript::Event event{control.name.toUtf8(), values, values + values};
            seeds.write(eventscript::encode({event}));
            // Compares addresses, not contents, so it holds for the first row alone; values must
            // stay a reference for this to work. Ten controls give 40 single seeds and one run of
            // ten events.
            if (&values == &measures.front())
                all.append(event);
        }
    }
    seeds.write(eventscript::encode(all));
}

void writeAll(SeedWriter &seeds, const QList<QByteArray> &files)
{
    for (const QByteArray &file : files)
        seeds.write(file);
}

QByteArray encoded(const QImage &image, const char *format, int quality = -1, bool progressive = false)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first so that it outlives both the
    // buffer and the writer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A quality of -1 leaves the choice to the format's own default.
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image)) {
        std::fprintf(stderr, "fuzz_seeds: cannot write a %s picture\n", format);
        std::exit(1);
    }
    return bytes;
}

// A PNG chunk with its check value.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray body = type + data;
    QByteArray check(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                          check.data());
    return chunk + body + check;
}

// The PNG with its image data split into chunks of the given size, a text between two of
// them, each check value right: the loader gives such runs to the decoder as one chunk.
QByteArray pngInSmallChunks(const QByteArray &png, int size)
{
    QByteArray out = png.left(8), data;
    qsizetype at = 8;
    while (at + 12 <= png.size()) {
        const qsizetype length = qsizetype(qFromBigEndian<quint32>(png.constData() + at));
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IDAT") {
            data += png.mid(at + 8, length);
        } else {
            for (qsizetype piece = 0; piece < data.size(); piece += size) {
                out += pngChunk("IDAT", data.mid(piece, size));
                if (piece == size)
                    out += pngChunk("tEXt", QByteArray("Comment\0seed", 12));
            }
            data.clear();
            out += png.mid(at, 12 + length);
        }
        at += 12 + length;
    }
    return out;
}

// Small pictures in every format and pixel layout we read, each whole and cut in half, and a
// bitmap header that announces far more pixels than it holds.
void pictureSeeds(SeedWriter &seeds)
{
    const QImage colour = picturefixtures::quadrants(16, 12);
    const QList<QByteArray> pictures = {
        encoded(colour, "bmp"),
        encoded(colour.convertToFormat(QImage::Format_Indexed8), "bmp"),
        encoded(colour.convertToFormat(QImage::Format_Mono), "bmp"),
        encoded(colour.convertToFormat(QImage::Format_ARGB32), "bmp"),
        encoded(colour, "png"),
        encoded(colour.convertToFormat(QImage::Format_Grayscale8), "png"),
        encoded(colour.convertToFormat(QImage::Format_Indexed8), "png"),
        encoded(colour.convertToFormat(QImage::Format_ARGB32), "png"),
        pngInSmallChunks(encoded(colour, "png"), 7),
        pngInSmallChunks(encoded(colour.convertToFormat(QImage::Format_Indexed8), "png"), 1),
        encoded(colour, "jpeg", 90),
        encoded(colour, "jpeg", 5, true),
        encoded(colour.convertToFormat(QImage::Format_Grayscale8), "jpeg"),
        picturefixtures::gif(colour),
        picturefixtures::quadrantsMetafile(16, 12),
    };
    for (const QByteArray &picture : pictures) {
        seeds.write(picture);
        seeds.write(picture.left(picture.size() / 2));
    }
    seeds.write(picturefixtures::bitmapHeader(20000, 20000));
    // The metafile targets' seeds too, so that the loader's way to the player is fuzzed.
    writeAll(seeds, metafileseeds::wmf());
    writeAll(seeds, metafileseeds::emf());
}

// Settings files of the kinds the store meets: its own, QSettings' own, and hand-edited ones.
void settingsFileSeeds(SeedWriter &seeds)
{
    const char *const texts[] = {
        "",
        "[Settings]\nMainLeft=1440\nMainTop=1260\nMainWidth=12750\nMainHeight=9600\n",
        "[General]\nx=1\n\n[Settings]\nMainLeft=1\n\n[Other]\nList=a, \"b c\"\n",
        "; by hand\r\n[Settings]\r\nMainLeft = 15 ; mine\r\nMainLeft=2\r\n[Settings]\r\nMain%4Ceft=3\r\n",
        "\xEF\xBB\xBF[%53ettings]\nMainTop=\"1\n2\"\nMainWidth=3\\\n4\n[Settings\\Sub]\nMain%20Width=5\n",
        "[Other]\nx=\"open",
    };
    for (const char *text : texts)
        seeds.write(QByteArray(text));
}

// A BMP file of a packed bitmap (header, colour table, bits) whose colour table has the
// given number of entries.
QByteArray bmpFile(const QByteArray &packed, int tableEntries)
{
    const int headerSize = int(std::uint8_t(packed[0]));
    ByteWriter file;
    file.u8('B')
        .u8('M')
        .u32(std::uint32_t(14 + packed.size()))
        .u32(0)
        .u32(std::uint32_t(14 + headerSize + 4 * tableEntries));
    return file.raw(packed);
}

// BMP files of every kind of bitmap the decoder reads, each whole and cut in half.
void bmpSeeds(SeedWriter &seeds)
{
    const QImage colour = picturefixtures::quadrants(16, 12);
    const QList<QRgb> four{qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(230, 230, 40)};
    QList<QByteArray> files = {
        encoded(colour, "bmp"),
        encoded(colour.convertToFormat(QImage::Format_Indexed8), "bmp"),
        encoded(colour.convertToFormat(QImage::Format_Mono), "bmp"),
        encoded(colour.convertToFormat(QImage::Format_ARGB32), "bmp"),
        picturefixtures::topDownBitmap(colour),
        bmpFile(packedDib(colour, 4), 4),
        // Runs of 8 and 4 bits with an end of line, a jump and the end mark.
        bmpFile(dibHeader(8, 4, 8, 1, four)
                    + QByteArray("\x08\x01\0\0\x03\x02\0\x02\x02\x01\0\x03\x00\x01\x02\0\0\x01", 18),
                4),
        bmpFile(dibHeader(8, 4, 4, 2, four) + QByteArray("\x08\x12\0\0\0\x05\x01\x23\x20\0\0\x01", 12), 4),
    };
    // 16 bits of 5-6-5, and 32 bits with an alpha mask in a V5 header.
    ByteWriter masks565;
    masks565.u32(0xF800).u32(0x07E0).u32(0x001F);
    QByteArray rgb565 = dibHeader(4, 2, 16, 3, {}) + masks565.bytes() + QByteArray(16, '\x5A');
    files.append(bmpFile(rgb565, 3));
    ByteWriter v5;
    v5.u32(124).i32(4).i32(-2).u16(1).u16(32).u32(3).u32(0).u32(0).u32(0).u32(0).u32(0);
    v5.u32(0xFF0000).u32(0xFF00).u32(0xFF).u32(0xFF000000).zeros(124 - 56);
    files.append(bmpFile(v5.bytes() + QByteArray(32, '\x80'), 0));
    for (const QByteArray &file : files) {
        seeds.write(file);
        seeds.write(file.left(file.size() / 2));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUTPUT-FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const std::pair<const char *, std::function<void(SeedWriter &)>> targets[] = {
        {"fuzz_numbertext", numberTextSeeds},
        {"fuzz_inifileedit", settingsFileSeeds},
        {"fuzz_calculators", calculatorSeeds},
        {"fuzz_wmf", [](SeedWriter &seeds) { writeAll(seeds, metafileseeds::wmf()); }},
        {"fuzz_emf", [](SeedWriter &seeds) { writeAll(seeds, metafileseeds::emf()); }},
        {"fuzz_picture", pictureSeeds},
        {"fuzz_bmp", bmpSeeds},
    };
    for (const auto &[target, write] : targets) {
        SeedWriter seeds(root, target);
        write(seeds);
    }
    return 0;
}
