// SPDX-License-Identifier: GPL-3.0-or-later
// The bitmap decoder that metafiles and BMP files share, on bitmaps built here field by
// field: how each kind of pixel turns into a colour, where alpha comes from, what part is
// decoded, and why a bitmap is refused or shown in part.
#include "pictures/metafile/dib.h"
#include "tests/support/bytewriter.h"

#include <QTest>

using metafile::DibAlpha;
using metafile::DibOutcome;

// Lets QTest carry both enums as column types for addColumn and QFETCH. The macro specialises a Qt
// template, so it has to stay at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(DibAlpha)
Q_DECLARE_METATYPE(DibOutcome)

namespace {

constexpr std::uint32_t Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, Jpeg = 4, AlphaBitFields = 6, Cmyk = 11;

// An info header of the given size (40, 52, 56, 108 or 124; masks where it holds them),
// then whatever follows it.
QByteArray header(int size, int width, int height, int bitCount, std::uint32_t compression,
                  const QList<std::uint32_t> &masks = {})
{
    // These fields come to exactly 40 bytes: 20 up to and including the compression, then 20 of
    // zeros for the image size, resolution and colour counts. A colour count of zero declares no
    // palette length, which the short palette rows rely on.
    ByteWriter w;
    w.u32(std::uint32_t(size)).i32(width).i32(height).u16(1).u16(bitCount).u32(compression).zeros(20);
    QByteArray bytes = w;
    // Masks go in straight after byte 40. With a size of 40 they therefore follow the header, and
    // with 52 or more they are fields inside it, so one helper serves both layouts.
    for (const std::uint32_t mask : masks)
        bytes += ByteWriter().u32(mask).bytes();
    // Only pads upwards: 124 with four masks goes from 56 bytes to 124. A size below 40, such as
    // 16 or 11, still yields 40 bytes, the surplus lying after the header that the size field
    // declares.
    if (bytes.size() < size)
        bytes += QByteArray(size - bytes.size(), '\0');
    return bytes;
}

// One pixel of 16 or 32 bits.
QByteArray pixel16(int v)
{
    // The two zero bytes fill the row up to the four-byte boundary that bitmap rows are padded to.
    // A 32-bit pixel needs none.
    return ByteWriter().u16(v).zeros(2);
}
QByteArray pixel32(std::uint32_t v)
{
    return ByteWriter().u32(v);
}

} // namespace

// QTest runs each slot that has a _data twin once for every row of that twin's table; the last two
// slots build their own input and run once.
class TestDib : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void channelsAndAlpha_data();
    void channelsAndAlpha();
    void outcomes_data();
    void outcomes();
    void decodesOnlyTheVisibleRows();
    void playerCallersStayOpaqueAndWhole();
};

void TestDib::channelsAndAlpha_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("headerAndTable");
    QTest::addColumn<QByteArray>("bits");
    QTest::addColumn<DibAlpha>("alpha");
    QTest::addColumn<QRgb>("colour"); // of the one pixel

    const QList<std::uint32_t> rgb565{0xF800, 0x07E0, 0x001F};
    // A channel is its value times 255 over its mask's largest value, rounded: 31 of 31 gives 255,
    // where a plain shift left by three would give 248. In the next rows 16 × 255 / 31 = 131.6
    // gives 132 (0x84), and 15 gives 123.4, so 123 (0x7B).
    QTest::newRow("5-5-5 white is 255, not 248") << header(40, 1, 1, 16, Rgb) << pixel16(0x7FFF) << DibAlpha::Masked << 0xFFFFFFFFu;
    QTest::newRow("5-bit red 16 of 31 rounds to 132") << header(40, 1, 1, 16, Rgb) << pixel16(16 << 10) << DibAlpha::Masked << 0xFF840000u;
    QTest::newRow("5-bit red 15 of 31 rounds to 123") << header(40, 1, 1, 16, Rgb) << pixel16(15 << 10) << DibAlpha::Masked << 0xFF7B0000u;
    QTest::newRow("6-bit green 32 of 63 rounds to 130") << header(40, 1, 1, 16, BitFields, rgb565) << pixel16(32 << 5) << DibAlpha::Masked << 0xFF008200u;
    QTest::newRow("one-bit red") << header(40, 1, 1, 16, BitFields, {0x8000, 0x7FE0, 0x1F}) << pixel16(0x8000) << DibAlpha::Masked << 0xFFFF0000u;
    QTest::newRow("10-bit blue 512 of 1023 rounds to 128") << header(40, 1, 1, 32, BitFields, {0x3FF00000, 0xFFC00, 0x3FF}) << pixel32(512) << DibAlpha::Masked << 0xFF000080u;
    QTest::newRow("18-bit green at full strength") << header(40, 1, 1, 32, BitFields, {0xFE000000, 0x1FFFF80, 0x7F}) << pixel32(0x1FFFF80) << DibAlpha::Masked << 0xFF00FF00u;
    // The mask's two groups of bits are not squeezed together: 0x0F0F out of 0x0F0F is full red,
    // gap included.
    QTest::newRow("a mask with a gap scales by its whole value") << header(40, 1, 1, 16, BitFields, {0x0F0F, 0x30, 0xC0}) << pixel16(0x0F0F) << DibAlpha::Masked << 0xFFFF0000u;
    // An empty mask has a largest value of zero, so scaling by it would divide by zero; the
    // channel must come out as 0 instead.
    QTest::newRow("no blue mask: no blue") << header(40, 1, 1, 16, BitFields, {0xFF00, 0xFF, 0}) << pixel16(0xFFFF) << DibAlpha::Masked << 0xFFFFFF00u;
    QTest::newRow("V5 alpha mask kept") << header(124, 1, 1, 32, BitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}) << pixel32(0x80FF0000) << DibAlpha::Masked << 0x80FF0000u;
    QTest::newRow("V5 alpha mask, opaque asked") << header(124, 1, 1, 32, BitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}) << pixel32(0x80FF0000) << DibAlpha::Opaque << 0xFFFF0000u;
    // Alpha scales like a colour: the top four bits hold 8, and 8 × 255 / 15 = 136, which is 0x88.
    QTest::newRow("V3 4-bit alpha of 16-bit pixels") << header(56, 1, 1, 16, BitFields, {0xF00, 0xF0, 0xF, 0xF000}) << pixel16(0x8F00) << DibAlpha::Masked << 0x88FF0000u;
    QTest::newRow("V2 masks in the header") << header(52, 1, 1, 32, BitFields, {0xFF, 0xFF00, 0xFF0000}) << pixel32(0x0000FF) << DibAlpha::Masked << 0xFFFF0000u;
    QTest::newRow("alpha bit fields after a 40-byte header") << header(40, 1, 1, 32, AlphaBitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}) << pixel32(0x4000FF00) << DibAlpha::Masked << 0x4000FF00u;
    QTest::newRow("32-bit BI_RGB: the spare byte is no alpha") << header(40, 1, 1, 32, Rgb) << pixel32(0x400000FF) << DibAlpha::Masked << 0xFF0000FFu;
    QTest::newRow("32-bit BI_RGB: the spare byte as alpha when asked") << header(40, 1, 1, 32, Rgb) << pixel32(0x400000FF) << DibAlpha::SpareByte << 0x400000FFu;
    // The pixel 0x801F has its top bit set and blue at 31. SpareByte applies to 32-bit pixels, so
    // this one stays opaque.
    QTest::newRow("16-bit BI_RGB: the spare bit is no alpha, even asked") << header(40, 1, 1, 16, Rgb) << pixel16(0x801F) << DibAlpha::SpareByte << 0xFF0000FFu;
    // The byte 0x80 starts with the bits 10, index 2, which picks the third palette entry. Entries
    // are stored blue, green, red, spare, hence 0x30, 0x20, 0x10 in the table and 102030 in the
    // result.
    QTest::newRow("2-bit index 2") << header(40, 1, 1, 2, Rgb) + ByteWriter().colour(0).colour(0).u8(0x30).u8(0x20).u8(0x10).u8(0).bytes() + ByteWriter().colour(0).bytes()
                                   << QByteArray("\x80\0\0\0", 4) << DibAlpha::Masked << 0xFF102030u;
    QTest::newRow("a palette shorter than its bit count: the colours it has") << header(40, 1, 1, 8, Rgb) + ByteWriter().colour(0).u8(0x30).u8(0x20).u8(0x10).u8(0).bytes()
                                                                             << QByteArray("\x01\0\0\0", 4) << DibAlpha::Masked << 0xFF102030u;
    QTest::newRow("a palette shorter than its bit count: black past it") << header(40, 1, 1, 8, Rgb) + ByteWriter().colour(0xFFFFFF).bytes()
                                                                        << QByteArray("\x07\0\0\0", 4) << DibAlpha::Masked << 0xFF000000u;
    // clang-format on
}

void TestDib::channelsAndAlpha()
{
    QFETCH(QByteArray, headerAndTable);
    QFETCH(QByteArray, bits);
    QFETCH(DibAlpha, alpha);
    QFETCH(QRgb, colour);
    metafile::DibOptions options;
    options.alpha = alpha;
    const metafile::DecodedDib decoded = metafile::decodeDib(headerAndTable, bits, options);
    QCOMPARE(decoded.outcome, DibOutcome::Whole);
    QCOMPARE(decoded.image.size(), QSize(1, 1));
    // Compared as hexadecimal text so that a failure prints the two colours in a form that can be
    // read channel by channel.
    QCOMPARE(QString::number(decoded.image.pixel(0, 0), 16), QString::number(colour, 16));
}

void TestDib::outcomes_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("headerAndTable");
    QTest::addColumn<QByteArray>("bits");
    QTest::addColumn<DibOutcome>("outcome");

    // Two rows for the 8-bit bitmaps 2 pixels wide: each row is 2 bytes of pixels and 2 of
    // padding, so the first 4 bytes alone are one full row.
    const QByteArray twoRows(8, '\x11');
    // Under a 64-byte header compression 3 with 1-bit pixels means Huffman, while under an info
    // header the same 3 means bit fields. The decoder has to look at the header size before it
    // reads the code.
    QByteArray os2Huffman = header(64, 4, 2, 1, 3);
    QByteArray tooShortForItsSize = header(40, 4, 2, 24, Rgb).left(30);
    QTest::newRow("whole") << header(40, 2, 2, 8, Rgb) << twoRows << DibOutcome::Whole;
    QTest::newRow("one row of two") << header(40, 2, 2, 8, Rgb) << twoRows.left(4) << DibOutcome::CutShort;
    // A run of two pixels of index 1, an end of line, then the end mark. The second row is never
    // written, yet the result is Whole, because the end mark decides and not the rows covered. The
    // next row drops that mark and becomes CutShort.
    QTest::newRow("RLE8 that stops at its end mark") << header(40, 2, 2, 8, Rle8) << QByteArray("\x02\x01\0\0\0\x01", 6) << DibOutcome::Whole;
    QTest::newRow("RLE8 that ends before its end mark") << header(40, 2, 2, 8, Rle8) << QByteArray("\x02\x01\0\0", 4) << DibOutcome::CutShort;
    // The 0 and 8 announce eight literal pixels, four bytes at 4 bits each, but only one byte
    // follows.
    QTest::newRow("RLE4 cut inside a run of literals") << header(40, 8, 1, 4, Rle4) << QByteArray("\0\x08\x12", 3) << DibOutcome::CutShort;
    QTest::newRow("OS/2 16-byte header") << header(16, 2, 2, 8, Rgb) << twoRows << DibOutcome::Whole;
    QTest::newRow("OS/2 64-byte header") << header(64, 2, 2, 8, Rgb) << twoRows << DibOutcome::Whole;
    QTest::newRow("header of 66 bytes, read as an info header") << header(66, 2, 2, 8, Rgb) << twoRows << DibOutcome::Whole;
    QTest::newRow("header of 11 bytes") << header(11, 2, 2, 8, Rgb) << twoRows << DibOutcome::BadHeaderSize;
    QTest::newRow("header shorter than it says") << tooShortForItsSize << twoRows << DibOutcome::BadHeaderSize;
    QTest::newRow("no width") << header(40, 0, 2, 8, Rgb) << twoRows << DibOutcome::BadSize;
    QTest::newRow("negative width") << header(40, -2, 2, 8, Rgb) << twoRows << DibOutcome::BadSize;
    QTest::newRow("3 bits a pixel") << header(40, 2, 2, 3, Rgb) << twoRows << DibOutcome::BadBitCount;
    QTest::newRow("RLE8 of 4-bit pixels") << header(40, 2, 2, 4, Rle8) << twoRows << DibOutcome::BadCompression;
    QTest::newRow("bit fields of 24-bit pixels") << header(40, 2, 2, 24, BitFields, {1, 2, 4}) << twoRows << DibOutcome::BadCompression;
    QTest::newRow("compression 9") << header(40, 2, 2, 8, 9) << twoRows << DibOutcome::BadCompression;
    QTest::newRow("JPEG inside") << header(124, 2, 2, 0, Jpeg) << twoRows << DibOutcome::JpegOrPng;
    QTest::newRow("OS/2 Huffman") << os2Huffman << twoRows << DibOutcome::Os2Compression;
    QTest::newRow("CMYK") << header(40, 2, 2, 32, Cmyk) << twoRows << DibOutcome::Cmyk;
    QTest::newRow("64 bits a pixel") << header(40, 2, 2, 64, Rgb) << twoRows << DibOutcome::SixtyFourBits;
    // 16384 × 1024 is 16,777,216 pixels, and one more row is refused. With no bits at all the
    // accepted size gives CutShort, so these three rows test the limits without large data.
    QTest::newRow("16384 × 1024: the largest") << header(40, 16384, 1024, 1, Rgb) << QByteArray() << DibOutcome::CutShort;
    QTest::newRow("16384 × 1025: past the pixels") << header(40, 16384, 1025, 1, Rgb) << QByteArray() << DibOutcome::TooLarge;
    QTest::newRow("16385 wide: past the side") << header(40, 16385, 1, 1, Rgb) << QByteArray() << DibOutcome::TooLarge;
    // clang-format on
}

void TestDib::outcomes()
{
    QFETCH(QByteArray, headerAndTable);
    QFETCH(QByteArray, bits);
    QFETCH(DibOutcome, outcome);
    const metafile::DecodedDib decoded = metafile::decodeDib(headerAndTable, bits, metafile::DibOptions());
    QCOMPARE(decoded.outcome, outcome);
    // A bitmap cut short still has an image; every other outcome but Whole must leave it null.
    const bool shown = outcome == DibOutcome::Whole || outcome == DibOutcome::CutShort;
    QCOMPARE(decoded.image.isNull(), !shown);
}

void TestDib::decodesOnlyTheVisibleRows()
{
    // 4 × 4, 8-bit, bottom row first, whose top row is of colour index 1 and the next of 2;
    // of it, the top left 2 × 2 is wanted, and only the two rows of the file that hold it,
    // its last two, are given.
    QByteArray table = header(40, 4, 4, 8, Rgb);
    for (int i = 0; i < 5; ++i)
        table += ByteWriter().u8(0).u8(0).u8(40 * i).u8(0).bytes(); // blue, green, red
    // Bytes are in file order, bottom row first, so the row of index 2 precedes the top row of
    // index 1.
    const QByteArray topTwoRows = QByteArray(4, '\x02') + QByteArray(4, '\x01');
    metafile::DibOptions options;
    options.visible = QSize(2, 2);
    // The two bottom rows are declared as left out, so the given bytes count as file rows 2 and 3,
    // which are picture rows 1 and 0. Index 1 then shows as red 40 at the top and index 2 as red
    // 80 below it.
    options.skippedRows = 2;
    const metafile::DecodedDib decoded = metafile::decodeDib(table, topTwoRows, options);
    QCOMPARE(decoded.outcome, DibOutcome::Whole);
    QCOMPARE(decoded.size, QSize(4, 4));
    QCOMPARE(decoded.image.size(), QSize(2, 2));
    QCOMPARE(decoded.image.pixel(1, 0), qRgb(40, 0, 0));
    QCOMPARE(decoded.image.pixel(1, 1), qRgb(80, 0, 0));

    // The same bytes taken for the file's first two rows, the bottom ones: the part that
    // shows is missing.
    options.skippedRows = 0;
    const metafile::DecodedDib bottom = metafile::decodeDib(table, topTwoRows, options);
    QCOMPARE(bottom.outcome, DibOutcome::CutShort);
    // Rows that were not supplied stay transparent rather than black.
    QCOMPARE(qAlpha(bottom.image.pixel(0, 0)), 0);
}

void TestDib::playerCallersStayOpaqueAndWhole()
{
    // The player's own call: alpha masks ignored; a large bitmap with next to no rows left out.
    const QByteArray v5 = header(124, 1, 1, 32, BitFields, {0xFF0000, 0xFF00, 0xFF, 0xFF000000});
    // This overload takes no options and returns the image itself. The pixel's alpha is 0 under
    // its mask, yet it must come out fully opaque.
    QCOMPARE(metafile::decodeDib(v5, pixel32(0x00FF0000)).pixel(0, 0), 0xFFFF0000u);
    // One row of 2048 gives a null image here, while 200 rows are enough to be shown. The overload
    // with options differs: it reports CutShort with an image even when there are no bits.
    QVERIFY(metafile::decodeDib(header(40, 2048, 2048, 8, Rgb), QByteArray(2048, '\0')).isNull());
    QVERIFY(!metafile::decodeDib(header(40, 2048, 2048, 8, Rgb), QByteArray(2048 * 200, '\0')).isNull());
}

// Supplies main(). The moc include after it has to stay, since the Q_OBJECT class is declared in
// this source file and not in a header.
QTEST_MAIN(TestDib)
#include "tst_dib.moc"
