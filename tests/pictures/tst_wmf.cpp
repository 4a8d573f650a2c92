// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/caps.h"
#include "pictures/metafile/messages.h"
#include "pictures/metafile/metafile.h"
#include "tests/support/emfwriter.h"
#include "tests/support/metafilechecks.h"
#include "tests/support/pictureprobe.h"
#include "tests/support/wmfwriter.h"

#include <QTest>

namespace {

// Builds Windows metafiles in memory, plays them through metafile::detect and metafile::render,
// and checks the format, the picture's size, chosen pixels or the refusal text. A WmfWriter
// gathers records, bytes() yields the file, and probes name a pixel and the colour it must have.
// Most tests are a data function, whose rows hold finished files, and a short body that runs once
// per row. Objects are selected by slot number, and a new object takes a free slot, so the order
// of pen() and brush() calls fixes the numbers given to select(). The null styles switch off
// outline or fill, to leave one thing to probe.
constexpr int NullPen = 5, NullBrush = 1;

// A 100 × 100 picture whose logical units are its pixels.
WmfWriter canvas(int objects = 16)
{
    WmfWriter w(objects);
    w.windowOrg(0, 0).windowExt(100, 100);
    return w;
}

// A canvas with a solid brush of this colour and no pen selected, so fills are exact.
WmfWriter filled(QRgb colour)
{
    // The pen goes into slot 0 and the brush into slot 1, since canvas() creates no objects. Tests
    // that build on this therefore find their next brush or pen in slot 2, and would select the
    // wrong object if another were created here.
    WmfWriter w = canvas();
    w.pen(NullPen, 0, 0).select(0).brush(0, colour).select(1);
    return w;
}

// Each 16-bit word of a record, in the order the file stores them.
QByteArray yx(int y, int x)
{
    return ByteWriter().u16(y).u16(x);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, to fill the rows that QFETCH reads. The tests share no fields: each file is built from
// scratch, so they can run alone or in another order.
class TestWmf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detectsByContent_data();
    void detectsByContent();
    void pictureSize_data();
    void pictureSize();
    void withoutASizeItIsWhatItsRecordsCover_data();
    void withoutASizeItIsWhatItsRecordsCover();
    void drawsEachRecordFamily_data();
    void drawsEachRecordFamily();
    void hatchedBrushLeavesGapsOrBackground_data();
    void hatchedBrushLeavesGapsOrBackground();
    void textUsesTheFontsCharacterSet_data();
    void textUsesTheFontsCharacterSet();
    void symbolFontBytesAreItsSigns_data();
    void symbolFontBytesAreItsSigns();
    void textIsDrawnWhereAndHowItIsAligned();
    void bitmaps_data();
    void bitmaps();
    void refusals_data();
    void refusals();
    void truncatedAtEveryRecordBoundary_data();
    void truncatedAtEveryRecordBoundary();
    void damagedRecordSizeEndsPlayback_data();
    void damagedRecordSizeEndsPlayback();
    void objectIndexPastTheTableIsIgnored();
    void bitmapShorterThanItsHeaderShowsItsRows();
    void extremeCoordinatesStayInsideThePicture();
    void paintingStopsWhenItsWorkIsSpent();
    void carriedEnhancedMetafileIsThePicture_data();
    void carriedEnhancedMetafileIsThePicture();
    void carriedEnhancedMetafileSharesItsWork_data();
    void carriedEnhancedMetafileSharesItsWork();
};

void TestWmf::detectsByContent_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    // The enum travels as an int, which a test column can hold without registering a metatype; the
    // body casts the result of detect() the same way.
    QTest::addColumn<int>("format");
    QTest::newRow("placeable") << filled(Red).placeable({0, 0, 100, 100}, 96).rectangle(0, 0, 9, 9).bytes()
                               << int(metafile::Format::Wmf);
    QTest::newRow("plain") << filled(Red).bytes() << int(metafile::Format::Wmf);
    // The length is given because the bytes contain zeros: 8 of signature, 4 of chunk length and 4
    // of chunk name make 16. Without it the array would end at the first zero.
    QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << int(metafile::Format::None);
    QTest::newRow("empty") << QByteArray() << int(metafile::Format::None);
    // The key has four bytes, so a reader that looks at the first three, or reads past the end for
    // the fourth, fails here.
    QTest::newRow("three bytes of the key") << QByteArray("\xD7\xCD\xC6", 3) << int(metafile::Format::None);
    // Three words and 12 zero bytes make the full 18 bytes of a plain header, the 9 words that its
    // second field states. The row is thus not turned down for being short.
    QTest::newRow("plain header of another version")
        << QByteArray(ByteWriter().u16(1).u16(9).u16(0x0200).zeros(12)) << int(metafile::Format::None);
    // clang-format on
}

void TestWmf::detectsByContent()
{
    QFETCH(QByteArray, data);
    QFETCH(int, format);
    QCOMPARE(int(metafile::detect(data)), format);
}

void TestWmf::pictureSize_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    // The rectangle reaches far past the picture under each of these mappings. It gives every file
    // something visible, without which render() would refuse it, and it shows that a stated size
    // wins over the area the records cover.
    auto shape = [](WmfWriter w) { return w.brush(0, Red).select(0).rectangle(-30000, -30000, 30000, 30000).bytes(); };

    // The box divided by its units per inch, at 96 pixels an inch: 5760 / 1440 × 96 = 384 and 4320
    // / 1440 × 96 = 288.
    QTest::newRow("placeable, twips") << shape(WmfWriter().placeable({0, 0, 5760, 4320}, 1440)) << QSize(384, 288);
    // The box is written as x, y, width and height, so it runs from -1000 to 1000 across: 2000 /
    // 1000 × 96 = 192. Only its width and height count, not where it lies.
    QTest::newRow("placeable box not at the origin")
        << shape(WmfWriter().placeable({-1000, 500, 2000, 1000}, 1000)) << QSize(192, 96);
    QTest::newRow("plain, small extent in pixels") << shape(WmfWriter().windowExt(300, 200)) << QSize(300, 200);
    // The last extent taken as pixels. Without a placeable header or a metric map mode the file
    // does not say what its units are, so the size of the extent decides between pixels and twips.
    QTest::newRow("plain, extent of 2048 is still pixels") << shape(WmfWriter().windowExt(2048, 10)) << QSize(2048, 10);
    // Past that limit the extent counts as twips, 1440 to the inch, which gives the same 384 × 288
    // as the placeable row.
    QTest::newRow("plain, large extent in twips") << shape(WmfWriter().windowExt(5760, 4320)) << QSize(384, 288);
    // A negative extent flips the direction of an axis; the size is taken from its absolute value.
    QTest::newRow("plain, negative extent") << shape(WmfWriter().windowExt(-300, -200)) << QSize(300, 200);
    // 2540 hundredths of a millimetre are one inch, so 96 pixels, and 1270 are half of that.
    QTest::newRow("plain, hundredths of a millimetre")
        << shape(WmfWriter().mapMode(3).windowExt(2540, 1270)) << QSize(96, 48);
    // 1440 is below the 2048 limit and yet is not read as pixels: the map mode names the unit, so
    // nothing is left to guess and 1440 twips make one inch.
    QTest::newRow("plain, twips map mode") << shape(WmfWriter().mapMode(6).windowExt(1440, 720)) << QSize(96, 48);
    QTest::newRow("largest side") << shape(WmfWriter().placeable({0, 0, 16384, 10}, 96)) << QSize(16384, 10);
    // 8192 × 8192 = 67,108,864, the most pixels allowed. The refusals hold the other side of both
    // limits: a width of 16385, and one row more than here.
    QTest::newRow("exactly 64 million pixels") << shape(WmfWriter().placeable({0, 0, 8192, 8192}, 96)) << QSize(8192, 8192);
    // clang-format on
}

void TestWmf::pictureSize()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    const metafile::Picture picture = metafile::render(data);
    // The reason is checked before the size, so that a refused file fails with its own message and
    // not with a mere mismatch of sizes.
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), size);
    QCOMPARE(picture.image.format(), QImage::Format_ARGB32_Premultiplied);
}

void TestWmf::withoutASizeItIsWhatItsRecordsCover_data()
{
    // clang-format off
    // No placeable header and no window extent: the picture is the box that the records'
    // points cover, from its top left corner.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<Probe>>("probes");
    // The two boxes join to 10..110 by 20..80, hence 100 × 60. Probes count from that corner: (65,
    // 35) is the logical point (75, 55), the centre of the ellipse.
    QTest::newRow("a rectangle and an ellipse")
        << WmfWriter().pen(NullPen, 0, 0).select(0).brush(0, Red).select(1).rectangle(10, 20, 60, 50)
               .brush(0, Blue).select(2).ellipse(40, 30, 110, 80).bytes()
        << QSize(100, 60) << QList<Probe>{{{10, 10}, Red}, {{65, 35}, Blue}, {{95, 5}, Nothing}};
    // The points span 200 × 80 and the pen's width adds nothing, so the line along the top edge
    // lies half outside. Its row 0 must still be blue.
    QTest::newRow("a polyline") << WmfWriter().pen(0, 3, Blue).select(0).polyline({{-50, 10}, {150, 10}, {150, 90}}).bytes()
                                << QSize(200, 80) << QList<Probe>{{{100, 0}, Blue}, {{199, 40}, Blue}, {{100, 40}, Nothing}};
    // 254 tenths of a millimetre are one inch, so 96 pixels. The first rectangle fills the left
    // half from top to bottom and the second the lower half, since y falls as one goes down. Only
    // the upper right quarter stays empty, which an upside-down picture would get wrong.
    QTest::newRow("tenths of a millimetre, y upwards")
        << WmfWriter().mapMode(2).pen(NullPen, 0, 0).select(0).brush(0, Red).select(1).rectangle(0, 0, 127, -254)
               .rectangle(0, -254, 254, -127).bytes()
        << QSize(96, 96) << QList<Probe>{{{24, 24}, Red}, {{72, 24}, Nothing}, {{72, 72}, Red}};
    // clang-format on
}

void TestWmf::withoutASizeItIsWhatItsRecordsCover()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(QList<Probe>, probes);
    const metafile::Picture picture = metafile::render(data);
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), size);
    const QString problems = checkProbes(picture.image, probes);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// These rows serve two tests: drawsEachRecordFamily checks their probes, and
// truncatedAtEveryRecordBoundary takes the same files and cuts them. A row added here is therefore
// also played in shortened form, and must give a picture or a reasoned refusal at each cut.
void TestWmf::drawsEachRecordFamily_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<Probe>>("probes");

    QTest::newRow("rectangle") << filled(Red).rectangle(10, 10, 50, 50).bytes()
                               << QList<Probe>{{{30, 30}, Red}, {{60, 60}, Nothing}, {{5, 5}, Nothing}};
    // The pen is 6 wide and centred on the edge, so the border covers about 17 to 23 and the probe
    // at 20 falls in its middle.
    QTest::newRow("rectangle with a border")
        << canvas().pen(0, 6, Blue).select(0).brush(0, Yellow).select(1).rectangle(20, 20, 80, 80).bytes()
        << QList<Probe>{{{20, 50}, Blue}, {{50, 20}, Blue}, {{50, 50}, Yellow}, {{10, 50}, Nothing}};
    // The corner probe tells an ellipse from its box: (13, 13) is some 52 pixels from the centre
    // (50, 50), where the radius is 40.
    QTest::newRow("ellipse") << filled(Green).ellipse(10, 10, 90, 90).bytes()
                             << QList<Probe>{{{50, 50}, Green}, {{50, 12}, Green}, {{13, 13}, Nothing}};
    QTest::newRow("polygon") << filled(Red).polygon({{10, 90}, {90, 90}, {50, 10}}).bytes()
                             << QList<Probe>{{{50, 70}, Red}, {{15, 20}, Nothing}, {{85, 20}, Nothing}};
    QTest::newRow("polyline") << canvas().pen(0, 4, Blue).select(0).polyline({{10, 50}, {90, 50}}).bytes()
                              << QList<Probe>{{{50, 50}, Blue}, {{50, 40}, Nothing}, {{95, 50}, Nothing}};
    // The move gives y 10 and x 50, and the line ends at y 90 and x 50, so the result is vertical.
    // Read with x first, it would be horizontal and miss the first probe at (50, 50) only by
    // chance; the empty (40, 50) and (50, 5) pin down its width and its start.
    QTest::newRow("move and line")
        << canvas().pen(0, 4, Red).select(0).record(0x0214, yx(10, 50)).record(0x0213, yx(90, 50)).bytes()
        << QList<Probe>{{{50, 50}, Red}, {{40, 50}, Nothing}, {{50, 5}, Nothing}};

    // Both squares run the same way round. In the middle the winding number is thus 2, which a
    // winding fill paints, while an alternate fill counts two crossings and leaves a hole. If one
    // square were reversed, the windings would cancel and both modes would leave it.
    auto twoSquares = [](bool winding) {
        WmfWriter w = filled(Red);
        // Without this record the fill mode stays at its default, which the first of the two rows
        // expects to be alternate.
        if (winding)
            w.words(0x0106, {2});
        ByteWriter p;
        // First the number of polygons, then the number of points in each, then all the points in
        // one run.
        p.u16(2).u16(4).u16(4);
        // Points in a list are stored x first, unlike the single parameters that yx() writes.
        for (const QPoint pt : {QPoint(10, 10), QPoint(90, 10), QPoint(90, 90), QPoint(10, 90),
                                QPoint(30, 30), QPoint(70, 30), QPoint(70, 70), QPoint(30, 70)})
            p.u16(pt.x()).u16(pt.y());
        return w.record(0x0538, p).bytes();
    };
    QTest::newRow("polypolygon, alternate fill leaves the hole")
        << twoSquares(false) << QList<Probe>{{{20, 20}, Red}, {{50, 50}, Nothing}};
    QTest::newRow("polypolygon, winding fill covers it")
        << twoSquares(true) << QList<Probe>{{{20, 20}, Red}, {{50, 50}, Red}};

    // Last parameter first: corner height and width of 40, then bottom, right, top and left. The
    // corners have a radius of 20 around (30, 30), so (12, 12), about 25 pixels from there, lies
    // outside.
    QTest::newRow("round rectangle") << filled(Blue).words(0x061C, {40, 40, 90, 90, 10, 10}).bytes()
                                     << QList<Probe>{{{50, 50}, Blue}, {{50, 11}, Blue}, {{12, 12}, Nothing}};
    // Box 10..90, from the radial at 0 degrees to the one at 90: the upper right quarter.
    QTest::newRow("pie") << filled(Red).words(0x081A, {10, 50, 50, 90, 90, 90, 10, 10}).bytes()
                         << QList<Probe>{{{65, 35}, Red}, {{35, 35}, Nothing}, {{65, 65}, Nothing}};
    // The same arc as the pie, closed by a straight line from (90, 50) to (50, 10). The probe (60,
    // 40) lies between that line and the centre, so a pie would colour it and a chord must not.
    QTest::newRow("chord") << filled(Red).words(0x0830, {10, 50, 50, 90, 90, 90, 10, 10}).bytes()
                           << QList<Probe>{{{75, 25}, Red}, {{60, 40}, Nothing}, {{35, 65}, Nothing}};
    // The probe (78, 22) is 28 pixels right of the centre and 28 above it, a distance of 39.6,
    // which is on the curve of radius 40. The empty centre shows that no radials are drawn.
    QTest::newRow("arc") << canvas().pen(0, 4, Red).select(0).words(0x0817, {10, 50, 50, 90, 90, 90, 10, 10}).bytes()
                         << QList<Probe>{{{78, 22}, Red}, {{22, 78}, Nothing}, {{50, 50}, Nothing}};
    QTest::newRow("null brush draws only the border")
        << canvas().pen(0, 4, Blue).select(0).brush(NullBrush, Red).select(1).rectangle(10, 10, 90, 90).bytes()
        << QList<Probe>{{{10, 50}, Blue}, {{50, 50}, Nothing}};
    // The colour comes first, then y and x. The neighbours to the right and below must stay empty,
    // so the record sets one pixel and does not use the pen.
    QTest::newRow("set pixel") << canvas().record(0x041F, ByteWriter().colour(Green).u16(30).u16(20)).bytes()
                               << QList<Probe>{{{20, 30}, Green}, {{21, 30}, Nothing}, {{20, 31}, Nothing}};
    // After the operation code come height, width, y and x, so the brush covers 10 to 50 on both
    // axes.
    QTest::newRow("pattern blit with the brush")
        << filled(Green).record(0x061D, ByteWriter().u32(0x00F00021).u16(40).u16(40).u16(10).u16(10)).bytes()
        << QList<Probe>{{{30, 30}, Green}, {{60, 60}, Nothing}};

    // Red is saved first and green second, then blue is selected. Index 1 counts from the oldest
    // state and brings back red; going back one step would give green, and ignoring the record
    // blue.
    QTest::newRow("restore with a positive index goes back to that saved state")
        << canvas().pen(NullPen, 0, 0).select(0).brush(0, Red).select(1).words(0x001E, {})
               .brush(0, Green).select(2).words(0x001E, {}).brush(0, Blue).select(3).words(0x0127, {1})
               .rectangle(0, 0, 50, 50).bytes()
        << QList<Probe>{{{25, 25}, Red}};
    // The picture is still 100 pixels wide, so 1000 units make 10 to the pixel and y = 505 falls
    // in row 50. A width of 0 scaled by the mapping would vanish; it must instead come out as one
    // pixel.
    QTest::newRow("a pen of width 0 is one pixel wide, whatever the mapping")
        << canvas().windowExt(1000, 1000).pen(0, 0, Blue).select(0).polyline({{0, 505}, {1000, 505}}).bytes()
        << QList<Probe>{{{50, 50}, Blue}, {{50, 48}, Nothing}, {{50, 52}, Nothing}};
    // An alternate pen sets every other pixel; it draws as Qt's dots, one pixel in three.
    QTest::newRow("an alternate pen (style 8) draws dots")
        << canvas().windowExt(1000, 1000).pen(8, 0, Blue).select(0).polyline({{0, 505}, {1000, 505}}).bytes()
        << QList<Probe>{{{48, 50}, Blue}, {{49, 50}, Nothing}, {{50, 50}, Nothing}, {{51, 50}, Blue}};
    // GDI makes a hatched brush whose hatch it does not know solid; no pattern is read for it.
    QTest::newRow("a hatch past the last one fills solid")
        << canvas().pen(NullPen, 0, 0).select(0).brush(2, Red, 6).select(1).words(0x0102, {1})
               .rectangle(0, 0, 100, 100).bytes()
        << QList<Probe>{{{50, 40}, Red}, {{51, 40}, Red}, {{52, 40}, Red}, {{50, 41}, Red}, {{50, 42}, Red}};
    // 0xFFFF is -1 as a signed word, which means the state saved last, where a positive index
    // names a state by its place from the bottom. Read as unsigned it would point at no state, and
    // the square would be blue.
    QTest::newRow("restore brings back the saved brush")
        << canvas().pen(NullPen, 0, 0).select(0).brush(0, Red).select(1).words(0x001E, {})
               .brush(0, Blue).select(2).words(0x0127, {0xFFFF}).rectangle(0, 0, 50, 50).bytes()
        << QList<Probe>{{{25, 25}, Red}};
    // Slot 0 held the selected pen; a green brush takes the freed slot and is selected from
    // it; the pen drawn is still blue.
    QTest::newRow("deleting a selected object keeps its copy selected")
        << canvas().pen(0, 6, Blue).select(0).brush(0, Yellow).select(1).deleteObject(0)
               .brush(0, Green).select(0).rectangle(20, 20, 80, 80).bytes()
        << QList<Probe>{{{20, 50}, Blue}, {{50, 50}, Green}};

    // Office ends each clip it begins with IntersectClipRect by selecting region 0, which
    // holds no region.
    QTest::newRow("selecting a clip region ends the clip rectangle")
        << filled(Red).words(0x0416, {0, 0, 0, 0}).words(0x012C, {0}).words(0x0416, {50, 50, 0, 0})
               .rectangle(0, 0, 100, 100).words(0x012C, {0}).brush(0, Blue).select(2).rectangle(60, 60, 100, 100).bytes()
        << QList<Probe>{{{25, 25}, Red}, {{75, 25}, Nothing}, {{80, 80}, Blue}};
    QTest::newRow("placeable header padded to 24 bytes, as GDI+ writes it")
        << filled(Red).placeable({0, 0, 100, 100}, 96).paddedPlaceable().rectangle(0, 0, 50, 50).bytes()
        << QList<Probe>{{{25, 25}, Red}, {{75, 75}, Nothing}};
    // The first extent has fixed the picture at 100 × 100, so an extent of 200 halves the drawing:
    // 0..100 lands on pixels 0..50.
    QTest::newRow("a later window extent scales the drawing")
        << filled(Red).windowExt(200, 200).rectangle(0, 0, 100, 100).bytes()
        << QList<Probe>{{{25, 25}, Red}, {{75, 75}, Nothing}};
    QTest::newRow("window origin moves it")
        << filled(Red).windowOrg(50, 50).rectangle(50, 50, 100, 100).bytes()
        << QList<Probe>{{{25, 25}, Red}, {{75, 75}, Nothing}};
    // 2000 units at 2000 to the inch are 96 pixels and 1000 are 48. The rectangle from 1000 to
    // 2000 then fills the right half, from pixel 48 on.
    QTest::newRow("placeable box maps onto the picture")
        << filled(Red).placeable({0, 0, 2000, 1000}, 2000).windowOrg(0, 0).windowExt(2000, 1000)
               .rectangle(1000, 0, 2000, 1000).bytes()
        << QList<Probe>{{{72, 24}, Red}, {{24, 24}, Nothing}};
    // The side is one inch, 96 pixels, and 1270 units are 48 of them. A y of -1270 lies below the
    // origin, so the rectangle must land in the upper left quarter.
    QTest::newRow("metric map mode counts y upwards")
        << WmfWriter().mapMode(3).windowExt(2540, 2540).pen(NullPen, 0, 0).select(0).brush(0, Red).select(1)
               .rectangle(0, 0, 1270, -1270).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 72}, Nothing}, {{72, 24}, Nothing}};
    QTest::newRow("pen width scales with the window")
        << canvas().windowExt(1000, 1000).pen(0, 100, Blue).select(0).polyline({{0, 500}, {1000, 500}}).bytes()
        << QList<Probe>{{{50, 46}, Blue}, {{50, 53}, Blue}, {{50, 40}, Nothing}};

    // Bottom, right, top, left: the clip is the upper left quarter. The next row excludes the same
    // box, so its probes are the exact reverse.
    QTest::newRow("clip rectangle") << filled(Red).words(0x0416, {50, 50, 0, 0}).rectangle(0, 0, 100, 100).bytes()
                                    << QList<Probe>{{{25, 25}, Red}, {{75, 75}, Nothing}};
    QTest::newRow("excluded rectangle") << filled(Red).words(0x0415, {50, 50, 0, 0}).rectangle(0, 0, 100, 100).bytes()
                                        << QList<Probe>{{{25, 25}, Nothing}, {{75, 75}, Red}};
    // The operation replaces the brush's colour, so a red result would mean that it was ignored.
    QTest::newRow("raster op black") << filled(Red).words(0x0104, {1}).rectangle(0, 0, 50, 50).bytes()
                                     << QList<Probe>{{{25, 25}, Black}};
    QTest::newRow("raster op white") << filled(Red).words(0x0104, {16}).rectangle(0, 0, 50, 50).bytes()
                                     << QList<Probe>{{{25, 25}, White}};
    // The second rectangle covers the whole picture, yet must neither turn the red blue nor make
    // the untouched part opaque.
    QTest::newRow("raster op nop leaves what is there")
        << filled(Red).rectangle(0, 0, 50, 50).words(0x0104, {11}).brush(0, Blue).select(2).rectangle(0, 0, 100, 100).bytes()
        << QList<Probe>{{{25, 25}, Red}, {{75, 75}, Nothing}};
    // Each record states its own size, so playback can step over one it does not know. The red
    // square appears only if each step ends exactly where the next record starts.
    QTest::newRow("unknown records are skipped")
        << filled(Red).words(0x0999, {1, 2, 3}).words(0x0626, {15, 0}).rectangle(0, 0, 50, 50).bytes()
        << QList<Probe>{{{25, 25}, Red}};
    // clang-format on
}

void TestWmf::drawsEachRecordFamily()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<Probe>, probes);
    const QString problems = renderProblems(data, probes);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestWmf::hatchedBrushLeavesGapsOrBackground_data()
{
    // clang-format off
    QTest::addColumn<bool>("opaque");
    QTest::newRow("transparent background") << false;
    QTest::newRow("opaque background") << true;
    // clang-format on
}

void TestWmf::hatchedBrushLeavesGapsOrBackground()
{
    QFETCH(bool, opaque);
    // The background colour is set in both rows, so only the mode, 2 for opaque and 1 for
    // transparent, can decide whether it shows.
    const QByteArray data = canvas()
                                .pen(NullPen, 0, 0)
                                .select(0)
                                .brush(2, Red, 0)
                                .select(1)
                                .words(0x0102, {opaque ? 2 : 1})
                                .backColour(Green)
                                .rectangle(0, 0, 100, 100)
                                .bytes();
    const metafile::Picture picture = metafile::render(data);
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    // One pixel wide and 16 tall, the strip crosses the hatch and meets both lines and gaps. The
    // test thus need not know on which rows the lines fall.
    const QRect column(50, 40, 1, 16);
    QVERIFY(hasColourIn(picture.image, column, Red));
    // The gaps hold either the background colour or nothing, so these two checks must give
    // opposite answers. A mix of both would mean that the background was filled only in part.
    QCOMPARE(hasColourIn(picture.image, column, Green), opaque);
    QCOMPARE(hasColourIn(picture.image, column, Nothing), !opaque);
}

void TestWmf::textUsesTheFontsCharacterSet_data()
{
    // clang-format off
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sameAsCyrillic");
    // Ж in each set that has it; then the byte of Ж in 1251 read as Western European.
    QTest::newRow("Russian") << 204 << QByteArray("\xC6") << true;
    QTest::newRow("system default is 1251") << 1 << QByteArray("\xC6") << true;
    // Ж is 0x86 in code page 866 and 0xC6 in 1251, so equal pictures prove that the byte was
    // decoded by its own set.
    QTest::newRow("OEM is code page 866") << 255 << QByteArray("\x86") << true;
    QTest::newRow("Western is 1252") << 0 << QByteArray("\xC6") << false;
    // clang-format on
}

// Compares whole pictures with one drawn from the Russian character set. Face, height and place
// are the same each time, so a difference can come only from the decoded letter.
void TestWmf::textUsesTheFontsCharacterSet()
{
    QFETCH(int, charset);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sameAsCyrillic);
    auto draw = [](int set, const QByteArray &text) {
        return metafile::render(
                   canvas().font(-40, set, "DejaVu Sans").select(0).words(0x0102, {1}).textOut(10, 10, text).bytes())
            .image;
    };
    const QImage reference = draw(204, "\xC6");
    // A file that draws nothing is refused, so a picture that exists contains text. Without this
    // check two failed renders, both null, would count as equal.
    QVERIFY(!reference.isNull());
    const QImage image = draw(charset, bytes);
    QVERIFY(!image.isNull());
    QCOMPARE(image == reference, sameAsCyrillic);
}

void TestWmf::symbolFontBytesAreItsSigns_data()
{
    // clang-format off
    // Bytes in the Symbol font, and the same signs in a character set that has them, in the
    // serif face that stands in for Symbol.
    QTest::addColumn<QByteArray>("symbol");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("same");
    // The literals are split before the 3 because a hex escape takes in as many hex digits as
    // follow it: "\xB43" would be one escape, not a byte and a digit.
    QTest::newRow("× is 1252's 0xD7") << QByteArray("2\xB4" "3") << 0 << QByteArray("2\xD7" "3");
    QTest::newRow("π and α are 1253's") << QByteArray("pa") << 161 << QByteArray("\xF0\xE1");
    QTest::newRow("° and ± keep their bytes") << QByteArray("\xB0\xB1") << 0 << QByteArray("\xB0\xB1");
    // Digits have the same codes in both sets and must pass through the Symbol mapping unchanged.
    QTest::newRow("digits stay digits") << QByteArray("90") << 0 << QByteArray("90");
    // clang-format on
}

void TestWmf::symbolFontBytesAreItsSigns()
{
    QFETCH(QByteArray, symbol);
    QFETCH(int, charset);
    QFETCH(QByteArray, same);
    auto draw = [](int set, const QByteArray &face, const QByteArray &text) {
        return metafile::render(
                   canvas().font(-40, set, face).select(0).words(0x0102, {1}).textOut(10, 10, text).bytes())
            .image;
    };
    // Character set 2 with the face Symbol is what starts the mapping; the picture it is compared
    // with names the serif face directly and goes through an ordinary code page.
    const QImage image = draw(2, "Symbol", symbol);
    QVERIFY(!image.isNull());
    QCOMPARE(image, draw(charset, "serif", same));
}

void TestWmf::textIsDrawnWhereAndHowItIsAligned()
{
    // Left, top aligned at (10, 10): the letters lie right of and below that point.
    const QByteArray left = canvas()
                                .font(-30, 204, "DejaVu Sans")
                                .select(0)
                                .words(0x0102, {1})
                                .textColour(Blue)
                                .textOut(10, 10, "\xC6\xC6")
                                .bytes();
    const QImage a = metafile::render(left).image;
    QVERIFY(!a.isNull());
    QVERIFY(hasColourIn(a, QRect(10, 10, 50, 35), Blue));
    // The forbidden zones stop at row and column 8, one short of the anchor, which leaves a pixel
    // for smoothed edges.
    QVERIFY(!hasColourIn(a, QRect(0, 0, 100, 9), Blue));
    QVERIFY(!hasColourIn(a, QRect(0, 0, 9, 100), Blue));

    // Right aligned (TA_RIGHT) at x = 90 with an opaque background: all of it left of 90.
    const QByteArray right = canvas()
                                 .font(-30, 204, "DejaVu Sans")
                                 .select(0)
                                 .words(0x012E, {2})
                                 .textColour(Blue)
                                 .backColour(Yellow)
                                 .textOut(90, 10, "\xC6\xC6")
                                 .bytes();
    const QImage b = metafile::render(right).image;
    QVERIFY(!b.isNull());
    QVERIFY(hasColourIn(b, QRect(40, 10, 50, 35), Blue));
    // This file does not set the background mode, so it also checks that the default is opaque:
    // yellow must appear behind the letters.
    QVERIFY(hasColourIn(b, QRect(40, 10, 50, 35), Yellow));
    // Starts at 91 and leaves column 90 itself open, where the rounding of the text's width may
    // put an edge.
    QVERIFY(!hasColourIn(b, QRect(91, 0, 9, 100), Blue));
    QVERIFY(!hasColourIn(b, QRect(91, 0, 9, 100), Yellow));
}

void TestWmf::carriedEnhancedMetafileIsThePicture_data()
{
    // clang-format off
    // The WMF's own records draw blue on the left; the EMF it carries draws red on the right.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<Probe>>("probes");
    // An EMF record names the index of the object it creates, so the pen is 1 and the brush 2 by
    // choice, where a WMF hands out slots by itself.
    const QByteArray emf = EmfWriter().pen(1, 5, 0, 0).select(1).brush(2, 0, Red).select(2).rectangle(48, 0, 96, 96).bytes();
    const auto wmf = [] { return WmfWriter().placeable({0, 0, 96, 96}, 96).windowExt(96, 96); };
    // The WMF's own shapes are added behind the parts of the EMF. Both pictures are thus in the
    // file, and the halves they paint do not overlap, so the probes tell which one was shown.
    const auto ownRecords = [](WmfWriter w) {
        return w.pen(NullPen, 0, 0).select(0).brush(0, Blue).select(1).rectangle(0, 0, 48, 96).bytes();
    };
    const QList<Probe> fromEmf{{{72, 48}, Red}, {{24, 48}, Nothing}};
    const QList<Probe> fromWmf{{{24, 48}, Blue}, {{72, 48}, Nothing}};
    QTest::newRow("in one part") << ownRecords(wmf().embeddedEmf(emf, 1)) << fromEmf;
    QTest::newRow("in three parts") << ownRecords(wmf().embeddedEmf(emf, 3)) << fromEmf;
    // The arguments after the bytes are the number of parts, the bytes still to come and the size
    // of the whole. This file promises a second part and does not bring it, so the EMF cannot be
    // put together.
    QTest::newRow("a part missing: the WMF's own records")
        << ownRecords(wmf().emfPart(emf.first(100), 2, emf.size() - 100, emf.size())) << fromWmf;
    // All the bytes are there, but the second part states a whole 4 bytes larger than the first
    // does. The parts are not joined when they contradict each other.
    QTest::newRow("parts that disagree on the whole's size: the WMF's own records")
        << ownRecords(wmf().emfPart(emf.first(100), 2, emf.size() - 100, emf.size())
                          .emfPart(emf.sliced(100), 2, 0, emf.size() + 4)) << fromWmf;
    // The first part already holds the whole, and the second brings 8 bytes more than the stated
    // size allows.
    QTest::newRow("more bytes than the whole: the WMF's own records")
        << ownRecords(wmf().emfPart(emf, 2, 0, emf.size()).emfPart(emf.first(8), 2, 0, emf.size())) << fromWmf;
    // One changed byte at the start is enough: the joined bytes have the right length but no
    // longer begin as an EMF does.
    QByteArray notEmf = emf;
    notEmf[0] = 0x31;
    QTest::newRow("what it carries is no EMF: the WMF's own records") << ownRecords(wmf().embeddedEmf(notEmf, 1)) << fromWmf;
    // This EMF is well formed but empty. It must not replace the WMF's drawing with a blank
    // picture or have the file refused.
    QTest::newRow("the EMF draws nothing: the WMF's own records")
        << ownRecords(wmf().embeddedEmf(EmfWriter().bytes(), 1)) << fromWmf;
    // clang-format on
}

void TestWmf::carriedEnhancedMetafileIsThePicture()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<Probe>, probes);
    const QString problems = renderProblems(data, probes);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Cut anywhere, it is the EMF whole or the WMF's records, never a refusal without reason.
    const QString cuts = cutProblems(data, 7);
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts));
}

void TestWmf::carriedEnhancedMetafileSharesItsWork_data()
{
    // clang-format off
    // The EMF the WMF carries spends its work on an open path of rectangles that is never
    // painted, so it draws nothing; the WMF's own records, tried next, fill the left half
    // blue with what work the EMF left.
    addSecondTryRows(QStringLiteral("WMF's own records"));
    // clang-format on
}

// The row's count of rectangles sets how much work the first try uses up, and drawn says whether
// enough remains for the blue one. If each try had an allowance of its own, the blue would appear
// in every row.
void TestWmf::carriedEnhancedMetafileSharesItsWork()
{
    QFETCH(int, rectangles);
    QFETCH(bool, drawn);
    EmfWriter emf;
    emf.record(59, {}); // the path begins, and is never ended
    // Each rectangle only adds to the open path, so it costs work without changing a pixel. That
    // keeps the EMF's result empty whatever the count, and so forces the second try.
    for (int i = 0; i < rectangles; ++i)
        emf.rectangle(0, 0, 10, 10);
    const QByteArray data = WmfWriter()
                                .placeable({0, 0, 96, 96}, 96)
                                .windowExt(96, 96)
                                .embeddedEmf(emf.bytes(), 4)
                                .pen(NullPen, 0, 0)
                                .select(0)
                                .brush(0, Blue)
                                .select(1)
                                .rectangle(0, 0, 48, 96)
                                .bytes();
    checkSecondTry(data, drawn, {{24, 48}, Blue});
}

void TestWmf::bitmaps_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<Probe>>("probes");
    // A picture of 2 × 2 stretched to 100 × 100 gives each pixel a square of 50. The probes sit in
    // the middle of the squares, away from the seams, and would show rows or columns in the wrong
    // order.
    const QList<Probe> quarters{{{25, 25}, Red}, {{75, 25}, Green}, {{25, 75}, Blue}, {{75, 75}, White}};
    for (const int bits : {4, 8, 24, 32})
        QTest::newRow(qPrintable(QStringLiteral("stretched DIB, %1 bits").arg(bits)))
            << canvas().stretchDib({0, 0, 100, 100}, {2, 2}, packedDib(fourColours(), bits)).bytes() << quarters;

    QImage mono(2, 2, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before two of its pixels are set. The
    // black ones lie on the diagonal.
    mono.fill(White);
    mono.setPixel(0, 0, Black);
    mono.setPixel(1, 1, Black);
    QTest::newRow("stretched DIB, 1 bit")
        << canvas().stretchDib({0, 0, 100, 100}, {2, 2}, packedDib(mono, 1)).bytes()
        << QList<Probe>{{{25, 25}, Black}, {{75, 25}, White}, {{75, 75}, Black}};

    // 4 × 2, bottom row first: a run of four reds; then blue, red, blue and the rest skipped.
    const QList<QRgb> table{Black, Red, Blue};
    // In pairs: 04 01 is four times entry 1, red; 00 00 ends the row; 00 03 announces three
    // literal entries, 02 01 02, with one byte of padding; 00 01 ends the bitmap. The fourth pixel
    // of the top row is not given and must stay empty, not take entry 0, black.
    const QByteArray rle8 = dibHeader(4, 2, 8, 1, table) + QByteArray("\x04\x01\x00\x00\x00\x03\x02\x01\x02\x00\x00\x01", 12);
    // The same picture with two pixels to a byte: the three literals take 21 20, whose last nibble
    // is unused. Those two bytes already fill a word, so no padding follows.
    const QByteArray rle4 = dibHeader(4, 2, 4, 2, table) + QByteArray("\x04\x11\x00\x00\x00\x03\x21\x20\x00\x01", 10);
    const QList<Probe> rleProbes{{{5, 15}, Red}, {{35, 15}, Red}, {{5, 5}, Blue}, {{15, 5}, Red},
                                 {{25, 5}, Blue}, {{35, 5}, Nothing}};
    QTest::newRow("RLE8") << canvas().stretchDib({0, 0, 40, 20}, {4, 2}, rle8).bytes() << rleProbes;
    QTest::newRow("RLE4") << canvas().stretchDib({0, 0, 40, 20}, {4, 2}, rle4).bytes() << rleProbes;
    // One row of six: an encoded run takes its two colours in turn, the high nibble first.
    const QByteArray rle4Alternating = dibHeader(6, 1, 4, 2, table) + QByteArray("\x06\x12\x00\x01", 4);
    // The byte 12 holds entries 1 and 2, so the six pixels are red, blue, red, blue, red, blue.
    QTest::newRow("RLE4 run alternates its nibbles, the high one first")
        << canvas().stretchDib({0, 0, 60, 10}, {6, 1}, rle4Alternating).bytes()
        << QList<Probe>{{{5, 5}, Red}, {{15, 5}, Blue}, {{25, 5}, Red}, {{55, 5}, Blue}};
    // An absolute run of three is padded to a whole word before the next run of two reds.
    const QByteArray rle8Odd = dibHeader(6, 1, 8, 1, table) + QByteArray("\x00\x03\x02\x01\x02\x00\x02\x01\x00\x01", 10);
    // The three literals are followed by a padding byte. If it were not skipped, the next pair
    // would be read as 00 02, an escape and not a run, and the two reds would be lost. The sixth
    // pixel is not given and stays empty.
    QTest::newRow("RLE8 odd absolute run, then more of the row")
        << canvas().stretchDib({0, 0, 60, 10}, {6, 1}, rle8Odd).bytes()
        << QList<Probe>{{{5, 5}, Blue}, {{15, 5}, Red}, {{25, 5}, Blue}, {{35, 5}, Red}, {{45, 5}, Red}, {{55, 5}, Nothing}};
    // 16 bits without masks are five bits each of red, green and blue.
    const QByteArray rgb555 = dibHeader(2, 1, 16, 0, {}) + QByteArray("\x00\x7C\xE0\x03", 4);
    // Stored low byte first, the words are 0x7C00, the five red bits, and 0x03E0, the five green
    // ones. The two pixels fill the four bytes to which each row is padded.
    QTest::newRow("stretched DIB, 16 bits, 5-5-5")
        << canvas().stretchDib({0, 0, 20, 10}, {2, 1}, rgb555).bytes()
        << QList<Probe>{{{5, 5}, Red}, {{15, 5}, Green}};

    ByteWriter bitBlt;
    // After the operation code: source y and x, height, width, then target y 10 and x 20. The
    // unequal targets reveal a swap of the two, as (20, 10) must be the red corner.
    bitBlt.u32(0x00CC0020).u16(0).u16(0).u16(2).u16(2).u16(10).u16(20).raw(packedDib(fourColours(), 24));
    QTest::newRow("DIB bit blit, at its own size")
        << canvas().record(0x0940, bitBlt).bytes()
        << QList<Probe>{{{20, 10}, Red}, {{21, 10}, Green}, {{20, 11}, Blue}, {{22, 10}, Nothing}};
    ByteWriter stretchBlt;
    // This record adds the source's height and width, 2 and 2, before the source's origin; the
    // target is 50 × 50 at the corner, so each pixel becomes a square of 25.
    stretchBlt.u32(0x00CC0020).u16(2).u16(2).u16(0).u16(0).u16(50).u16(50).u16(0).u16(0).raw(packedDib(fourColours(), 24));
    QTest::newRow("DIB stretch blit")
        << canvas().record(0x0B41, stretchBlt).bytes()
        << QList<Probe>{{{10, 10}, Red}, {{40, 10}, Green}, {{10, 40}, Blue}, {{60, 60}, Nothing}};
    ByteWriter toDevice;
    // No operation code here. The second word is the number of rows supplied, 2, and the third the
    // first of them; then come the source's origin, the size 2 × 2 and the target (30, 30).
    toDevice.u16(0).u16(2).u16(0).u16(0).u16(0).u16(2).u16(2).u16(30).u16(30).raw(packedDib(fourColours(), 24));
    QTest::newRow("DIB bits to the device")
        << canvas().record(0x0D33, toDevice).bytes()
        << QList<Probe>{{{30, 30}, Red}, {{31, 31}, White}, {{29, 30}, Nothing}};
    // A white-on-black mask ANDed in, then the picture ORed over it: white in the mask
    // shows what is below, as masked icons are drawn.
    QImage mask(2, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, Black);
    mask.setPixel(1, 0, White);
    // Black ANDed with green gives black on the left, and white leaves the green on the right. The
    // mask covers only the upper half, so (50, 75) must keep the fill.
    QTest::newRow("mask ANDed over a fill")
        << filled(Green).rectangle(0, 0, 100, 100).stretchDib({0, 0, 100, 50}, {2, 1}, packedDib(mask, 24), 0x008800C6).bytes()
        << QList<Probe>{{{25, 25}, Black}, {{75, 25}, Green}, {{50, 75}, Green}};
    // clang-format on
}

void TestWmf::bitmaps()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<Probe>, probes);
    const QString problems = renderProblems(data, probes);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// The reasons are compared as whole strings, so rewording one in the renderer means changing it
// here too. Each file has one cause for refusal, which keeps a row from passing for another
// reason.
void TestWmf::refusals_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    const QString nothing = QStringLiteral("в метафайле нет ни одной видимой фигуры, рисовать нечего");
    QTest::newRow("not a metafile") << QByteArray("GIF89a......") << QStringLiteral("это не метафайл");
    // The size is the box divided by the units per inch, so a value of 0 cannot be used and counts
    // as a damaged header.
    QTest::newRow("units per inch of 0")
        << filled(Red).placeable({0, 0, 100, 100}, 0).rectangle(0, 0, 50, 50).bytes()
        << QStringLiteral("файл повреждён: заголовок метафайла неполон или неверен");
    QTest::newRow("a side of 0") << filled(Red).placeable({0, 0, 0, 100}, 96).rectangle(0, 0, 50, 50).bytes()
                                 << QStringLiteral("в метафайле не указан размер рисунка");
    QTest::newRow("no size, and no record that draws") << WmfWriter().brush(0, Red).select(0).bytes() << nothing;
    // 60,000 tenths of a millimetre are about 236 inches, some 22,700 pixels. The limit on a side
    // thus applies to a size worked out from the records as well as to a stated one.
    QTest::newRow("no size, and what it covers is past the cap")
        << WmfWriter().mapMode(2).brush(0, Red).select(0).rectangle(-30000, 0, 30000, -100).bytes()
        << QStringLiteral("рисунок слишком велик: больше 16\u00A0384 точек по стороне или 67\u00A0108\u00A0864 точек всего");
    QTest::newRow("wider than the cap") << filled(Red).placeable({0, 0, 16385, 10}, 96).rectangle(0, 0, 5, 5).bytes()
                                        << QStringLiteral("рисунок слишком велик: больше 16\u00A0384 точек по стороне или 67\u00A0108\u00A0864 точек всего");
    // Both sides are well within 16384, so only the product refuses it: 8192 × 8193 is 8192 pixels
    // more than allowed.
    QTest::newRow("a row past 64 million pixels") << filled(Red).placeable({0, 0, 8192, 8193}, 96).rectangle(0, 0, 5, 5).bytes()
                                                  << QStringLiteral("рисунок слишком велик: больше 16\u00A0384 точек по стороне или 67\u00A0108\u00A0864 точек всего");
    QTest::newRow("more pixels than the cap")
        << filled(Red).placeable({0, 0, 9000, 9000}, 96).rectangle(0, 0, 5, 5).bytes()
        << QStringLiteral("рисунок слишком велик: больше 16\u00A0384 точек по стороне или 67\u00A0108\u00A0864 точек всего");
    // The size is known here, unlike in the row without an extent, but a blank picture is still
    // refused.
    QTest::newRow("header only") << canvas().bytes() << nothing;
    QTest::newRow("only a shape outside the picture") << filled(Red).rectangle(200, 200, 300, 300).bytes() << nothing;
    QTest::newRow("only a null pen and brush") << canvas().pen(NullPen, 0, 0).select(0).brush(NullBrush, 0).select(1)
                                                      .rectangle(0, 0, 50, 50).bytes() << nothing;
    // 15 bytes break off inside the 22 of the placeable header. The key is intact, so the file is
    // known as a metafile and refused as a damaged one.
    QTest::newRow("placeable header cut short") << filled(Red).placeable({0, 0, 100, 100}, 96).bytes().left(15)
                                                << QStringLiteral("файл повреждён: заголовок метафайла неполон или неверен");
    // clang-format on
}

void TestWmf::refusals()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    checkRefusal(data, reason);
}

void TestWmf::truncatedAtEveryRecordBoundary_data()
{
    // clang-format off
    drawsEachRecordFamily_data();
    // clang-format on
}

// Every fixture cut after each of its records is still a clean result: a picture of the
// fixture's size, or a refusal with a reason; never both, never neither.
void TestWmf::truncatedAtEveryRecordBoundary()
{
    // The probes column is filled as well but not read: a shortened file may lack the shapes that
    // its probes ask for.
    QFETCH(QByteArray, data);
    const QString problems = cutProblems(data, 2);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestWmf::damagedRecordSizeEndsPlayback_data()
{
    // clang-format off
    QTest::addColumn<std::uint32_t>("size");
    // A record of size 0 would leave playback at the same place for good if it were simply stepped
    // over.
    QTest::newRow("zero") << std::uint32_t(0);
    // Sizes count 16-bit words, so turning this one into bytes overflows 32 bits and could seem to
    // fit.
    QTest::newRow("all ones") << std::uint32_t(0xFFFFFFFF);
    QTest::newRow("one past the file") << std::uint32_t(200);
    // clang-format on
}

// Red on the left, then blue on the right; the blue record's size is damaged. The red is
// shown, the blue and everything after it is not.
void TestWmf::damagedRecordSizeEndsPlayback()
{
    QFETCH(std::uint32_t, size);
    WmfWriter w = filled(Red);
    w.rectangle(0, 0, 50, 100).brush(0, Blue).select(2).rectangle(50, 0, 100, 100);
    // The offsets include the end of the file. Counting back from there: the end, the closing
    // record, the blue rectangle (third from last), its select and brush, then the red rectangle
    // (sixth from last). A record added to the chain above shifts both indexes used below.
    const QList<qsizetype> at = w.boundaries();
    QByteArray data = w.bytes();
    const qsizetype blueRectangle = at[at.size() - 3];
    patchU32(data, blueRectangle, size);
    // The damaged file is set against the sound one cut just before the blue rectangle, so a bad
    // size must act like the end of the file.
    checkPlaybackEndsAtDamagedRecord(data, w.bytes().left(blueRectangle), {{{25, 50}, Red}, {{75, 50}, Nothing}});
    // A failed check inside a helper returns only from the helper, so the test has to ask whether
    // it failed before going on.
    if (QTest::currentTestFailed())
        return;

    // Cut inside the first rectangle, no picture.
    const metafile::Picture none = metafile::render(w.bytes().left(at[at.size() - 6] + 10));
    QCOMPARE(none.error, QStringLiteral("файл повреждён: он обрывается раньше, чем нарисована хоть одна фигура"));
}

void TestWmf::objectIndexPastTheTableIsIgnored()
{
    // Two slots: the third object has nowhere to go; selecting or deleting past the table
    // changes nothing, so the red brush stays.
    WmfWriter w = canvas(2);
    w.pen(NullPen, 0, 0)
        .select(0)
        .brush(0, Red)
        .select(1)
        .brush(0, Blue)
        .select(2)
        .select(999)
        .select(0xFFFF)
        .deleteObject(40000)
        .rectangle(0, 0, 100, 100);
    const metafile::Picture picture = metafile::render(w.bytes());
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    // Blue would mean that the third object had pushed out the second, and another colour that a
    // failed select or delete had changed what is selected.
    QCOMPARE(picture.image.pixel(50, 50), Red);
}

void TestWmf::bitmapShorterThanItsHeaderShowsItsRows()
{
    // 10 × 10, 24-bit, but only the three bottom rows are present.
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Green);
    QByteArray dib = packedDib(image, 24);
    // A row of 10 pixels takes 30 bytes, padded to 32. Rows are stored from the bottom up, so
    // cutting 7 × 32 bytes off the end removes the seven upper ones and leaves pixels 70 to 99 of
    // the picture.
    dib.chop(7 * 32);
    const metafile::Picture picture = metafile::render(canvas().stretchDib({0, 0, 100, 100}, {10, 10}, dib).bytes());
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    const QString problems = checkProbes(picture.image, {{{50, 95}, Green}, {{50, 75}, Green}, {{50, 50}, Nothing}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // A header that claims more palette than there is bytes: nothing to decode, no picture.
    const QByteArray noBits = dibHeader(4, 4, 8, 0, {}).left(40);
    QCOMPARE(metafile::render(canvas().stretchDib({0, 0, 100, 100}, {4, 4}, noBits).bytes()).error,
             QStringLiteral("в метафайле нет ни одной видимой фигуры, рисовать нечего"));
}

void TestWmf::extremeCoordinatesStayInsideThePicture()
{
    // Coordinates at both ends of 16 bits, scaled up by a tiny window: still drawn, clamped.
    WmfWriter w = filled(Red);
    // One unit now covers 100 pixels, so 32767 becomes more than three million. The picture keeps
    // the size set by the first extent in canvas(), which the last check confirms.
    w.windowExt(1, 1)
        .polygon({{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}})
        .pen(0, 32767, Blue)
        .select(2)
        .polyline({{-32768, 0}, {32767, 0}});
    // The arc's box is 65535 units wide, more than a signed 16-bit number holds, so a width worked
    // out in that type would overflow.
    w.words(0x0817, {-32768, 32767, 32767, -32768, 32767, 32767, -32768, -32768});
    const metafile::Picture picture = metafile::render(w.bytes());
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), QSize(100, 100));
}

void TestWmf::paintingStopsWhenItsWorkIsSpent()
{
    // The largest picture painted over forty times, white last: painting stops long before
    // the white coat, and what was painted until then is shown.
    WmfWriter w = filled(Red);
    // 16384 × 4096 is 67,108,864 pixels, exactly the limit, so each coat costs as much as a single
    // fill can. The new extent makes a unit one pixel again, as canvas() had set it for 100.
    w.placeable({0, 0, 16384, 4096}, 96).windowOrg(0, 0).windowExt(16384, 4096);
    for (int i = 0; i < 40; ++i)
        w.rectangle(0, 0, 16384, 4096);
    // White comes last as the marker: were the work not limited, it would cover all the red.
    w.brush(0, White).select(2).rectangle(0, 0, 16384, 4096);
    checkPaintedUntilTheWorkRanOut(w.bytes());
}

// The text tests need fonts, so this macro sets up a GUI application where the guiless variant
// would not. The moc output is included because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(TestWmf)
#include "tst_wmf.moc"
