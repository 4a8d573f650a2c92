// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/caps.h"
#include "pictures/metafile/emfplayer.h"
#include "pictures/metafile/geometryclipping.h"
#include "pictures/metafile/messages.h"
#include "pictures/metafile/metafile.h"
#include "tests/support/emfpluswriter.h"
#include "tests/support/emfwriter.h"
#include "tests/support/metafilechecks.h"
#include "tests/support/pictureprobe.h"

#include <QTest>

#include <cmath>
#include <functional>

namespace {

constexpr int NullPen = 5;
constexpr std::uint32_t StockNullBrush = 0x80000005, StockBlackPen = 0x80000007;
constexpr std::uint32_t BeginPath = 59, EndPath = 60, CloseFigure = 61, FillPath = 62, StrokeAndFillPath = 63,
                        StrokePath = 64;
constexpr std::uint32_t Polygon = 3, Polyline = 4, PolyBezier16 = 85, Polygon16 = 86, Polyline16 = 87,
                        PolyBezierTo16 = 88, PolyPolygon16 = 91;

constexpr std::uint32_t FlattenPath = 65, WidenPath = 66, PolyDraw16 = 92, PolyTextOutW = 97, SmallTextOut = 108,
                        StretchBlt = 77, AlphaBlend = 114, TransparentBlt = 116, CreateMonoBrush = 93;

EmfWriter canvas(int handles = 16)
{
    return EmfWriter({0, 0, 2540, 2540}, handles);
}

// A solid brush of this colour in slot 2 and no pen (slot 1), both selected.
EmfWriter filled(QRgb colour)
{
    EmfWriter w = canvas();
    w.pen(1, NullPen, 0, 0).select(1).brush(2, 0, colour).select(2);
    return w;
}

// AlphaBlend's blend function: the constant alpha, and whether each pixel brings its own.
std::uint32_t blendFunction(int constantAlpha, bool perPixel)
{
    return std::uint32_t(constantAlpha) << 16 | (perPixel ? 1u << 24 : 0u);
}

// A monochrome 2 × 2 mask, set (1) at the top left only, with its colour table given the
// other way round (white for clear bits) so that only the bits count.
QByteArray topLeftMask()
{
    ByteWriter w;
    w.raw(dibHeader(2, 2, 1, 0, {White, Black}));
    w.u32(0).u32(0x80); // bottom row: clear; top row: the first bit set
    return w;
}

// Two tries at one picture: first its plain records, since its EMF+ part uses a record we
// do not draw, an open path of rectangles that is never painted; then the EMF+ part, which
// fills the picture red.
QByteArray plainTryThenEmfPlus(int rectangles)
{
    EmfWriter plain = filled(Blue);
    plain.record(BeginPath, {});
    for (int i = 0; i < rectangles; ++i)
        plain.rectangle(0, 0, 10, 10);
    EmfWriter w = canvas();
    w.record(70,
             EmfPlusWriter().header().fillRect(0xFFFF0000, {0, 0, 96, 96}).record(0x4039, 0, {}).endOfFile().comment());
    QByteArray bytes = w.bytes();
    const QByteArray rest = plain.bytes();
    const qsizetype headerRecord = 108, end = 20;
    bytes.insert(bytes.size() - end, rest.mid(headerRecord, rest.size() - headerRecord - end));
    patchU32(bytes, 48, std::uint32_t(bytes.size()));
    return bytes;
}

// An EMF+ fill of one path, smoothed or on whole pixels, on a 96 × 96 picture.
QByteArray emfPlusFill(const QPolygonF &shape, bool smooth)
{
    EmfWriter w = canvas();
    EmfPlusWriter plus;
    plus.header().record(0x401E, smooth ? 1 : 0, {}).solidBrush(1, 0xFFFF0000).path(2, shape, true).fillPath(2, 1);
    w.record(70, plus.endOfFile().comment());
    return w.bytes();
}

// What drawing the bytes took of a full budget.
double workSpent(const QByteArray &bytes)
{
    metafile::PlayLimits left;
    metafile::EmfPlayer::render(bytes, QSize(), metafile::PlayLimits{}, &left);
    return metafile::PaintBudget - left.budget;
}

} // namespace

class TestEmf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detectsByContent_data();
    void detectsByContent();
    void pictureSize_data();
    void pictureSize();
    void drawsEachRecordFamily_data();
    void drawsEachRecordFamily();
    void wideTextEqualsTheSameTextInItsCharacterSet();
    void wideTextInTheSymbolFontIsItsSigns();
    void gradientFillShades();
    void textAdvancesPlaceEachCharacter();
    void textOptionsAndAlignment_data();
    void textOptionsAndAlignment();
    void escapementTurnsInLogicalUnits_data();
    void escapementTurnsInLogicalUnits();
    void refusals_data();
    void refusals();
    void truncatedAtEveryRecordBoundary_data();
    void truncatedAtEveryRecordBoundary();
    void damagedRecordSizeEndsPlayback_data();
    void damagedRecordSizeEndsPlayback();
    void paintingStopsWhenItsWorkIsSpent();
    void workBudgetAtItsValue_data();
    void workBudgetAtItsValue();
    void everyTryAtAPictureSharesItsWork_data();
    void everyTryAtAPictureSharesItsWork();
    void smoothingIsCharged_data();
    void smoothingIsCharged();
    void fillsOnWholePixelsAreCharged_data();
    void fillsOnWholePixelsAreCharged();
    void clipsAreCharged_data();
    void clipsAreCharged();
    void combiningPathsIsCharged_data();
    void combiningPathsIsCharged();
    void theClockStopsPaintingAndSaysSo();
    void theSafetyNetIsOneForEveryTry();
    void workSpentBeforeAnyShapeIsSaidSo();
    void lineCapsByKind_data();
    void lineCapsByKind();
    void objectIndexPastTheTableIsIgnored();
    void bitmapOffsetsOutsideTheRecordDrawNothing();
    void pastTheCapsOnlyWhatCanShowIsDrawn();
    void extremeCoordinatesAndTransformsStayInside_data();
    void extremeCoordinatesAndTransformsStayInside();
};

void TestEmf::detectsByContent_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("format");
    QTest::newRow("emf") << filled(Red).bytes() << int(metafile::Format::Emf);
    QTest::newRow("short header") << filled(Red).shortHeader().bytes() << int(metafile::Format::Emf);
    QByteArray wrongSignature = filled(Red).bytes();
    wrongSignature[41] = 'X';
    QTest::newRow("signature wrong") << wrongSignature << int(metafile::Format::None);
    QTest::newRow("cut before the signature") << filled(Red).bytes().left(42) << int(metafile::Format::None);
    // clang-format on
}

void TestEmf::detectsByContent()
{
    QFETCH(QByteArray, data);
    QFETCH(int, format);
    QCOMPARE(int(metafile::detect(data)), format);
}

void TestEmf::pictureSize_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    auto shape = [](EmfWriter w) { return w.brush(1, 0, Red).select(1).rectangle(-5000, -5000, 5000, 5000).bytes(); };
    QTest::newRow("one inch") << shape(EmfWriter({0, 0, 2540, 2540})) << QSize(96, 96);
    QTest::newRow("frame not at the origin") << shape(EmfWriter({-1270, 1000, 5080, 1270})) << QSize(192, 48);
    QTest::newRow("A4 landscape") << shape(EmfWriter({0, 0, 29700, 21000})) << QSize(1123, 794);
    QTest::newRow("header without the micrometres") << shape(EmfWriter({0, 0, 2540, 2540}).shortHeader()) << QSize(96, 96);
    // clang-format on
}

void TestEmf::pictureSize()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    const metafile::Picture picture = metafile::render(data);
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), size);
    QCOMPARE(picture.image.format(), QImage::Format_ARGB32_Premultiplied);
}

void TestEmf::drawsEachRecordFamily_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<Probe>>("probes");

    QTest::newRow("rectangle") << filled(Red).rectangle(10, 10, 50, 50).bytes()
                               << QList<Probe>{{{30, 30}, Red}, {{60, 60}, Nothing}};
    QTest::newRow("rectangle with a border")
        << canvas().pen(1, 0, 6, Blue).select(1).brush(2, 0, Yellow).select(2).rectangle(20, 20, 80, 80).bytes()
        << QList<Probe>{{{20, 50}, Blue}, {{50, 50}, Yellow}, {{10, 50}, Nothing}};
    QTest::newRow("ellipse") << filled(Green).ellipse(10, 10, 90, 90).bytes()
                             << QList<Probe>{{{50, 50}, Green}, {{13, 13}, Nothing}};
    QTest::newRow("polygon") << filled(Red).poly(Polygon, {{10, 90}, {90, 90}, {50, 10}}).bytes()
                             << QList<Probe>{{{50, 70}, Red}, {{15, 20}, Nothing}};
    QTest::newRow("polygon, 16 bits") << filled(Red).poly(Polygon16, {{10, 90}, {90, 90}, {50, 10}}).bytes()
                                      << QList<Probe>{{{50, 70}, Red}, {{15, 20}, Nothing}};
    QTest::newRow("polyline") << canvas().pen(1, 0, 4, Blue).select(1).poly(Polyline, {{10, 50}, {90, 50}}).bytes()
                              << QList<Probe>{{{50, 50}, Blue}, {{50, 40}, Nothing}};
    QTest::newRow("polyline, 16 bits")
        << canvas().pen(1, 0, 4, Blue).select(1).poly(Polyline16, {{50, 10}, {50, 90}}).bytes()
        << QList<Probe>{{{50, 50}, Blue}, {{40, 50}, Nothing}};
    QTest::newRow("bezier, 16 bits")
        << canvas().pen(1, 0, 4, Blue).select(1).poly(PolyBezier16, {{10, 50}, {30, 50}, {60, 50}, {90, 50}}).bytes()
        << QList<Probe>{{{50, 50}, Blue}, {{50, 40}, Nothing}};
    QTest::newRow("frame away from the origin: device pixel 0 at its offset")
        << EmfWriter({-1270, -2540, 2540, 2540}).pen(1, NullPen, 0, 0).select(1).brush(2, 0, Red).select(2)
               .rectangle(-40, -90, -10, -10).bytes()
        << QList<Probe>{{{20, 50}, Red}, {{45, 50}, Nothing}, {{20, 2}, Nothing}};
    QTest::newRow("micrometres that are not the millimetres' screen are left aside")
        << canvas().micrometres(2540000, 2540000).pen(1, NullPen, 0, 0).select(1).brush(2, 0, Red).select(2)
               .rectangle(10, 10, 50, 50).bytes()
        << QList<Probe>{{{30, 30}, Red}, {{60, 60}, Nothing}};
    QTest::newRow("a pen far thinner than a pixel is one pixel wide")
        << canvas().ints(17, {8}).ints(9, {1000, 1000}).ints(11, {96, 96}).pen(1, 0, 2, Blue).select(1)
               .poly(Polyline, {{100, 500}, {900, 500}}).bytes()
        << QList<Probe>{{{48, 48}, Blue}, {{48, 46}, Nothing}};
    QTest::newRow("an alternate pen (style 8) draws dots")
        << canvas().ints(17, {8}).ints(9, {1000, 1000}).ints(11, {96, 96}).pen(1, 8, 0, Blue).select(1)
               .poly(Polyline, {{0, 505}, {1000, 505}}).bytes()
        << QList<Probe>{{{48, 48}, Blue}, {{49, 48}, Nothing}, {{50, 48}, Nothing}, {{51, 48}, Blue}};
    QTest::newRow("a hatch past the last one fills solid")
        << canvas().pen(1, NullPen, 0, 0).select(1).brush(2, 2, Red, 0xFFFF).select(2).ints(18, {1})
               .rectangle(0, 0, 96, 96).bytes()
        << QList<Probe>{{{50, 40}, Red}, {{51, 40}, Red}, {{52, 40}, Red}, {{50, 41}, Red}, {{50, 42}, Red}};
    // A region of one rectangle set as the clip, then another XORed in: both but their overlap.
    auto region = [](std::uint32_t mode, QRect box) {
        return ByteWriter().u32(48).u32(mode).u32(32).u32(1).u32(1).u32(16).zeros(16).i32(box.left()).i32(box.top())
            .i32(box.right() + 1).i32(box.bottom() + 1);
    };
    QTest::newRow("clip regions combined by XOR leave out their overlap")
        << filled(Red).record(75, region(5, {0, 0, 60, 60})).record(75, region(3, {30, 30, 66, 66})).rectangle(0, 0, 96, 96).bytes()
        << QList<Probe>{{{10, 10}, Red}, {{80, 80}, Red}, {{45, 45}, Nothing}, {{80, 10}, Nothing}};
    QTest::newRow("polypolygon, alternate fill leaves the hole")
        << filled(Red).polyPoly(PolyPolygon16, {QPolygon({{10, 10}, {86, 10}, {86, 86}, {10, 86}}),
                                                  QPolygon({{30, 30}, {66, 30}, {66, 66}, {30, 66}})}).bytes()
        << QList<Probe>{{{20, 20}, Red}, {{48, 48}, Nothing}};
    QTest::newRow("move and line") << canvas().pen(1, 0, 4, Red).select(1).moveTo(50, 10).lineTo(50, 90).bytes()
                                   << QList<Probe>{{{50, 50}, Red}, {{40, 50}, Nothing}};
    QTest::newRow("round rectangle") << filled(Blue).ints(44, {10, 10, 90, 90, 40, 40}).bytes()
                                     << QList<Probe>{{{50, 50}, Blue}, {{50, 11}, Blue}, {{12, 12}, Nothing}};
    QTest::newRow("pie") << filled(Red).ints(47, {10, 10, 90, 90, 90, 50, 50, 10}).bytes()
                         << QList<Probe>{{{65, 35}, Red}, {{35, 35}, Nothing}, {{65, 65}, Nothing}};
    QTest::newRow("pie drawn clockwise") << filled(Red).ints(57, {2}).ints(47, {10, 10, 90, 90, 90, 50, 50, 10}).bytes()
                                         << QList<Probe>{{{65, 35}, Nothing}, {{35, 35}, Red}, {{65, 65}, Red}};
    QTest::newRow("chord") << filled(Red).ints(46, {10, 10, 90, 90, 90, 50, 50, 10}).bytes()
                           << QList<Probe>{{{75, 25}, Red}, {{60, 40}, Nothing}};
    QTest::newRow("arc") << canvas().pen(1, 0, 4, Red).select(1).ints(45, {10, 10, 90, 90, 90, 50, 50, 10}).bytes()
                         << QList<Probe>{{{78, 22}, Red}, {{22, 78}, Nothing}};
    QTest::newRow("set pixel") << canvas().record(15, ByteWriter().i32(20).i32(30).colour(Green)).bytes()
                               << QList<Probe>{{{20, 30}, Green}, {{21, 30}, Nothing}};
    QTest::newRow("stock null brush and black pen")
        << canvas().pen(1, 0, 6, Blue).select(1).select(StockNullBrush).select(StockBlackPen)
               .rectangle(20, 20, 80, 80).bytes()
        << QList<Probe>{{{20, 50}, Black}, {{50, 50}, Nothing}};
    QTest::newRow("deleting the selected brush keeps it, and a pen in its slot stays a pen")
        << filled(Red).deleteObject(2).pen(2, 0, 6, Blue).rectangle(20, 20, 80, 80).bytes()
        << QList<Probe>{{{50, 50}, Red}, {{16, 50}, Nothing}};
    QTest::newRow("save and restore") << filled(Red).ints(33, {}).brush(3, 0, Blue).select(3).ints(34, {-1})
                                             .rectangle(0, 0, 50, 50).bytes()
                                      << QList<Probe>{{{25, 25}, Red}};

    QTest::newRow("path filled as one figure")
        << filled(Red).record(BeginPath, {}).moveTo(10, 90).lineTo(90, 90).lineTo(50, 10)
               .record(CloseFigure, {}).record(EndPath, {}).record(FillPath, QByteArray(16, '\0')).bytes()
        << QList<Probe>{{{50, 70}, Red}, {{15, 20}, Nothing}, {{85, 20}, Nothing}};
    QTest::newRow("path of a bezier continuing a figure")
        << filled(Green).record(BeginPath, {}).moveTo(10, 80).poly(PolyBezierTo16, {{10, 10}, {80, 10}, {80, 80}})
               .record(CloseFigure, {}).record(EndPath, {}).record(FillPath, QByteArray(16, '\0')).bytes()
        << QList<Probe>{{{45, 50}, Green}, {{45, 85}, Nothing}, {{5, 5}, Nothing}};
    QTest::newRow("path stroked, not filled")
        << canvas().pen(1, 0, 4, Blue).select(1).brush(2, 0, Red).select(2).record(BeginPath, {})
               .rectangle(10, 10, 86, 86).record(EndPath, {}).record(StrokePath, QByteArray(16, '\0')).bytes()
        << QList<Probe>{{{10, 50}, Blue}, {{50, 50}, Nothing}};
    QTest::newRow("path stroked and filled")
        << canvas().pen(1, 0, 4, Blue).select(1).brush(2, 0, Red).select(2).record(BeginPath, {})
               .ellipse(10, 10, 86, 86).record(EndPath, {}).record(StrokeAndFillPath, QByteArray(16, '\0')).bytes()
        << QList<Probe>{{{10, 48}, Blue}, {{48, 48}, Red}};
    QTest::newRow("a path draws nothing until it is filled")
        << filled(Red).rectangle(0, 0, 40, 40).record(BeginPath, {}).rectangle(50, 50, 90, 90).bytes()
        << QList<Probe>{{{20, 20}, Red}, {{70, 70}, Nothing}};
    QTest::newRow("clip to a path")
        << filled(Red).record(BeginPath, {}).rectangle(0, 0, 48, 48).record(EndPath, {}).ints(67, {5})
               .rectangle(0, 0, 96, 96).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 72}, Nothing}};

    QTest::newRow("world transform scales")
        << filled(Red).worldTransform(0.5f, 0, 0, 0.5f, 0, 0).rectangle(0, 0, 96, 96).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 72}, Nothing}};
    QTest::newRow("world transform modified by a translation")
        << filled(Red).worldTransform(0.5f, 0, 0, 0.5f, 0, 0)
               .record(36, ByteWriter().f32(1).f32(0).f32(0).f32(1).f32(96).f32(0).u32(2)).rectangle(0, 0, 96, 96).bytes()
        << QList<Probe>{{{72, 24}, Red}, {{24, 24}, Nothing}};
    QTest::newRow("world transform reset")
        << filled(Red).worldTransform(0.5f, 0, 0, 0.5f, 0, 0)
               .record(36, ByteWriter().f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(1)).rectangle(48, 48, 96, 96).bytes()
        << QList<Probe>{{{72, 72}, Red}, {{24, 24}, Nothing}};
    QTest::newRow("anisotropic window onto viewport")
        << filled(Red).ints(17, {8}).ints(9, {1000, 1000}).ints(11, {96, 96}).ints(10, {500, 0})
               .rectangle(500, 0, 1000, 500).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 24}, Nothing}, {{24, 72}, Nothing}};
    QTest::newRow("metric map mode counts y upwards")
        << filled(Red).ints(17, {3}).rectangle(0, 0, 1270, -1270).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 72}, Nothing}};
    QTest::newRow("pen width scales with the mapping")
        << canvas().ints(17, {8}).ints(9, {1000, 1000}).ints(11, {96, 96}).pen(1, 0, 100, Blue).select(1)
               .moveTo(0, 500).lineTo(1000, 500).bytes()
        << QList<Probe>{{{48, 45}, Blue}, {{48, 51}, Blue}, {{48, 40}, Nothing}};
    QTest::newRow("clip rectangle") << filled(Red).ints(30, {0, 0, 48, 48}).rectangle(0, 0, 96, 96).bytes()
                                    << QList<Probe>{{{24, 24}, Red}, {{72, 72}, Nothing}};
    QTest::newRow("clip region in device pixels, then reset")
        << filled(Red)
               .record(75, ByteWriter().u32(48).u32(5).u32(32).u32(1).u32(1).u32(16).zeros(16).i32(48).i32(0).i32(96).i32(48))
               .rectangle(0, 0, 96, 96).brush(3, 0, Blue).select(3).record(75, ByteWriter().u32(0).u32(5))
               .rectangle(0, 60, 20, 96).bytes()
        << QList<Probe>{{{72, 24}, Red}, {{24, 24}, Nothing}, {{72, 55}, Nothing}, {{10, 80}, Blue}};

    const QByteArray dib = packedDib(fourColours(), 24);
    QTest::newRow("stretched DIB bits")
        << canvas().stretchDiBits({0, 0, 96, 96}, {2, 2}, dib, 40).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 24}, Green}, {{24, 72}, Blue}, {{72, 72}, White}};
    QTest::newRow("stretched DIB bits, 32 bits")
        << canvas().stretchDiBits({0, 0, 48, 48}, {2, 2}, packedDib(fourColours(), 32), 40).bytes()
        << QList<Probe>{{{12, 12}, Red}, {{36, 36}, White}, {{72, 72}, Nothing}};
    // Under each new blit, a yellow picture: what the blit leaves out shows yellow.
    const auto yellow = [] { return filled(Yellow).rectangle(0, 0, 96, 96); };
    QTest::newRow("alpha blend, each pixel's alpha in bit fields")
        << yellow().blit(AlphaBlend, {0, 0, 96, 96}, blendFunction(255, true), {0, 0, 2, 2},
                         alphaDib(2, 2, {Red, 0, Blue, White}, true), 52).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 24}, Yellow}, {{24, 72}, Blue}, {{72, 72}, White}};
    QTest::newRow("alpha blend, half of each pixel, its alpha byte left aside")
        << yellow().blit(AlphaBlend, {0, 0, 96, 96}, blendFunction(128, false), {0, 0, 2, 2},
                         alphaDib(2, 2, {Red, Black & 0xFFFFFF, Blue, White}, false), 40).bytes()
        << QList<Probe>{{{24, 24}, qRgb(255, 127, 0)}, {{72, 24}, qRgb(127, 127, 0)}};
    QTest::newRow("alpha blend of a colour brighter than its alpha covers no more than it")
        << yellow().blit(AlphaBlend, {0, 0, 96, 96}, blendFunction(255, true), {0, 0, 2, 2},
                         alphaDib(2, 2, {qRgba(255, 0, 0, 0), Red, Red, Red}, false), 40).bytes()
        << QList<Probe>{{{24, 24}, Yellow}, {{72, 24}, Red}};
    QTest::newRow("transparent blit leaves out its colour")
        << yellow().blit(TransparentBlt, {0, 0, 96, 96}, 0x0000FF00, {0, 0, 2, 2}, packedDib(fourColours(), 24), 40).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 24}, Yellow}, {{24, 72}, Blue}, {{72, 72}, White}};
    QTest::newRow("stretch blit of part of the source")
        << yellow().blit(StretchBlt, {0, 0, 48, 48}, 0x00CC0020, {1, 1, 1, 1}, packedDib(fourColours(), 24), 40).bytes()
        << QList<Probe>{{{24, 24}, White}, {{72, 72}, Yellow}};
    // MaskBlt copies the source at its own size: here each logical unit is 48 pixels.
    QTest::newRow("mask blit copies where the mask is set, keeps the picture where it is clear")
        << yellow().worldTransform(48, 0, 0, 48, 0, 0)
               .maskBlt({0, 0, 2, 2}, 0xAA000000u | 0x00CC0020, packedDib(fourColours(), 24), 40, topLeftMask(), 48).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 24}, Yellow}, {{24, 72}, Yellow}, {{72, 72}, Yellow}};
    QTest::newRow("mask blit without a mask is a blit")
        << yellow().worldTransform(48, 0, 0, 48, 0, 0)
               .maskBlt({0, 0, 2, 2}, 0xAA000000u | 0x00CC0020, packedDib(fourColours(), 24), 40, {}, 0).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 24}, Green}};
    QTest::newRow("mask blit, the source where the mask is clear inverted")
        << yellow().worldTransform(48, 0, 0, 48, 0, 0)
               .maskBlt({0, 0, 2, 2}, 0x33000000u | 0x00AA0029, packedDib(fourColours(), 24), 40, topLeftMask(), 48).bytes()
        << QList<Probe>{{{24, 24}, Yellow}, {{72, 24}, qRgb(255, 0, 255)}, {{72, 72}, Black}};
    QTest::newRow("parallelogram blit turns the source a quarter")
        << canvas().plgBlt(QPolygon{{96, 0}, {96, 96}, {0, 0}}, {2, 2}, packedDib(fourColours(), 24), 40, {}, 0).bytes()
        << QList<Probe>{{{72, 24}, Red}, {{72, 72}, Green}, {{24, 24}, Blue}, {{24, 72}, White}};
    QTest::newRow("parallelogram blit through its mask")
        << yellow().plgBlt(QPolygon{{0, 0}, {96, 0}, {0, 96}}, {2, 2}, packedDib(fourColours(), 24), 40, topLeftMask(), 48).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 24}, Yellow}, {{72, 72}, Yellow}};
    // How gradients shade is gradientFillShades's; here, where they reach.
    QTest::newRow("gradient across a rectangle")
        << canvas().gradientFill(0, {{{0, 0}, Red}, {{48, 96}, Red}}, {{0, 1}}).bytes()
        << QList<Probe>{{{0, 48}, Red}, {{47, 95}, Red}, {{50, 48}, Nothing}};
    QTest::newRow("gradient down a rectangle")
        << canvas().gradientFill(1, {{{0, 0}, Blue}, {{96, 48}, Blue}}, {{0, 1}}).bytes()
        << QList<Probe>{{{48, 0}, Blue}, {{48, 47}, Blue}, {{48, 50}, Nothing}};
    QTest::newRow("gradient triangle of one colour, and a corner past the vertices ignored")
        << canvas().gradientFill(2, {{{0, 0}, Green}, {{96, 0}, Green}, {{0, 96}, Green}},
                                                   {{0, 1, 2}, {0, 1, 7}}).bytes()
        << QList<Probe>{{{10, 10}, Green}, {{40, 40}, Green}, {{80, 80}, Nothing}};
    QTest::newRow("fill region with its brush, the selected one kept")
        << filled(Blue).brush(3, 0, Red).fillRegion(3, {{0, 0, 48, 48}, {48, 48, 48, 48}}).rectangle(0, 60, 20, 96).bytes()
        << QList<Probe>{{{24, 24}, Red}, {{72, 72}, Red}, {{72, 24}, Nothing}, {{10, 80}, Blue}};
    QTest::newRow("paint region with the selected brush")
        << filled(Blue).paintRegion({{0, 0, 48, 48}}).bytes()
        << QList<Probe>{{{24, 24}, Blue}, {{72, 72}, Nothing}};
    QTest::newRow("frame region: its edge as wide and high as given")
        << canvas().brush(3, 0, Red).frameRegion(3, {{16, 16, 64, 64}}, 8, 4).bytes()
        << QList<Probe>{{{18, 48}, Red}, {{77, 48}, Red}, {{48, 17}, Red}, {{48, 24}, Nothing}, {{48, 48}, Nothing}};
    QTest::newRow("poly draw: move, lines and a curve, then closed")
        << canvas().pen(1, 0, 4, Blue).select(1)
               .polyDraw(QPolygon{{10, 10}, {86, 10}, {86, 50}, {86, 70}, {60, 86}, {40, 86}}, {6, 2, 2, 4, 4, 4 | 1}).bytes()
        << QList<Probe>{{{48, 10}, Blue}, {{86, 30}, Blue}, {{25, 48}, Blue}, {{48, 48}, Nothing}};
    QTest::newRow("poly draw, 16 bits, stops at a point of no kind")
        << canvas().pen(1, 0, 4, Blue).select(1)
               .record(PolyDraw16, [] {
                   ByteWriter w;
                   w.zeros(16).u32(4).u16(10).u16(20).u16(86).u16(20).u16(86).u16(80).u16(10).u16(80);
                   return w.u8(6).u8(2).u8(9).u8(2);
               }()).bytes()
        << QList<Probe>{{{48, 20}, Blue}, {{86, 50}, Nothing}, {{48, 80}, Nothing}};
    QTest::newRow("path flattened, then filled")
        << filled(Red).ints(BeginPath, {}).moveTo(10, 10).poly(PolyBezierTo16, {{90, 10}, {90, 90}, {10, 90}})
               .ints(CloseFigure, {}).ints(EndPath, {}).ints(FlattenPath, {}).ints(FillPath, {16, 0, 0, 96, 96}).bytes()
        << QList<Probe>{{{40, 50}, Red}, {{5, 50}, Nothing}};
    QTest::newRow("path widened by the pen, then filled")
        << canvas().pen(1, 0, 20, Blue).select(1).brush(2, 0, Red).select(2).ints(BeginPath, {}).moveTo(10, 48)
               .lineTo(86, 48).ints(EndPath, {}).ints(WidenPath, {}).ints(FillPath, {16, 0, 0, 96, 96}).bytes()
        << QList<Probe>{{{48, 42}, Red}, {{48, 54}, Red}, {{48, 70}, Nothing}};
    // A 2 × 2 monochrome brush with no colour table, only its top left bit set.
    const auto monoBrush = [](std::uint32_t usage) {
        ByteWriter w;
        w.u32(3).u32(usage).u32(8 + 24).u32(40).u32(8 + 24 + 40).u32(8);
        return w.raw(dibHeader(2, 2, 1, 0, {})).u32(0).u32(0x80);
    };
    QTest::newRow("mono brush: its 0 bits in the text colour, its 1 bits in the background colour")
        << canvas().pen(1, NullPen, 0, 0).select(1).textColour(Red).backColour(Blue)
               .record(CreateMonoBrush, monoBrush(2)).select(3).rectangle(0, 0, 96, 96).bytes()
        << QList<Probe>{{{0, 0}, Blue}, {{1, 0}, Red}, {{0, 1}, Red}, {{1, 1}, Red}, {{2, 2}, Blue}};
    QTest::newRow("mono brush takes the colours in force when it paints")
        << canvas().pen(1, NullPen, 0, 0).select(1).record(CreateMonoBrush, monoBrush(0)).select(3)
               .textColour(Green).backColour(Yellow).rectangle(0, 0, 96, 96).bytes()
        << QList<Probe>{{{0, 0}, Yellow}, {{1, 0}, Green}, {{3, 3}, Green}};
    QTest::newRow("bit blit without a bitmap fills with the brush")
        << filled(Green).record(76, ByteWriter().zeros(16).i32(10).i32(10).i32(40).i32(40).u32(0x00F00021).zeros(8 + 24 + 4 + 4 + 16)).bytes()
        << QList<Probe>{{{30, 30}, Green}, {{60, 60}, Nothing}};
    // Shapes reaching far past the picture are cut before they are painted; what shows of
    // them is the same, and the cuts' own edges stay out of sight.
    QTest::newRow("line from far outside across the picture")
        << canvas().pen(1, 0, 10, Blue).select(1).moveTo(-2000000, 48).lineTo(2000000, 48).bytes()
        << QList<Probe>{{{48, 48}, Blue}, {{2, 48}, Blue}, {{48, 40}, Nothing}};
    QTest::newRow("bordered rectangle from far outside")
        << canvas().pen(1, 0, 6, Blue).select(1).brush(2, 0, Red).select(2).rectangle(-1000000, -1000000, 48, 48).bytes()
        << QList<Probe>{{{20, 20}, Red}, {{1, 1}, Red}, {{48, 20}, Blue}, {{20, 48}, Blue}, {{70, 70}, Nothing}};
    QTest::newRow("bitmap turned a quarter and stretched far past the picture")
        << canvas().worldTransform(0, 1, -1, 0, 96, 0)
               .stretchDiBits({-999952, -999952, 2000000, 2000000}, {2, 2}, packedDib(fourColours(), 24), 40).bytes()
        << QList<Probe>{{{72, 24}, Red}, {{72, 72}, Green}, {{24, 24}, Blue}, {{24, 72}, White}};
    QTest::newRow("largest rectangle covers it all")
        << filled(Red).rectangle(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647).bytes()
        << QList<Probe>{{{0, 0}, Red}, {{48, 48}, Red}, {{95, 95}, Red}};
    QTest::newRow("comments and unknown records are skipped")
        << filled(Red).record(70, QByteArray("\x10\0\0\0EMF+........", 16)).record(9999, QByteArray(12, 'x'))
               .rectangle(0, 0, 48, 48).bytes()
        << QList<Probe>{{{24, 24}, Red}};
    // clang-format on
}

void TestEmf::drawsEachRecordFamily()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<Probe>, probes);
    const QString problems = renderProblems(data, probes);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestEmf::gradientFillShades()
{
    // Each colour within a step of the band or piece it lies in: a little either way.
    const auto near = [](QRgb got, QRgb wanted) {
        return std::abs(qRed(got) - qRed(wanted)) <= 12 && std::abs(qGreen(got) - qGreen(wanted)) <= 12
               && std::abs(qBlue(got) - qBlue(wanted)) <= 12 && qAlpha(got) == 255;
    };
    const QImage across =
        metafile::render(canvas().gradientFill(0, {{{0, 0}, Red}, {{96, 96}, Blue}}, {{0, 1}}).bytes()).image;
    QVERIFY(!across.isNull());
    for (const auto &[x, colour] : {std::pair{0, Red}, std::pair{48, qRgb(128, 0, 128)}, std::pair{95, Blue}})
        QVERIFY2(near(across.pixel(x, 30), colour), qPrintable(QString::number(across.pixel(x, 30), 16)));
    const QImage down =
        metafile::render(canvas().gradientFill(1, {{{0, 0}, Red}, {{96, 96}, Blue}}, {{0, 1}}).bytes()).image;
    QVERIFY(!down.isNull());
    QVERIFY(near(down.pixel(30, 0), Red) && near(down.pixel(30, 95), Blue)
            && near(down.pixel(0, 48), qRgb(128, 0, 128)));

    const QImage triangle =
        metafile::render(
            canvas().gradientFill(2, {{{0, 0}, Red}, {{96, 0}, Green}, {{0, 96}, Blue}}, {{0, 1, 2}}).bytes())
            .image;
    QVERIFY(!triangle.isNull());
    // Near each corner its own colour leads; halfway along an edge its two ends share.
    const auto at = [&](int x, int y) { return triangle.pixel(x, y); };
    QVERIFY(qRed(at(4, 4)) > 200 && qGreen(at(4, 4)) < 40 && qBlue(at(4, 4)) < 40);
    QVERIFY(qGreen(at(86, 4)) > 180 && qRed(at(86, 4)) < 60);
    QVERIFY(qBlue(at(4, 86)) > 180 && qRed(at(4, 86)) < 60);
    const QRgb middle = at(46, 2);
    QVERIFY2(std::abs(qRed(middle) - qGreen(middle)) < 40 && qBlue(middle) < 30,
             qPrintable(QString::number(middle, 16)));
    QCOMPARE(qAlpha(at(80, 80)), 0); // past the long edge
}

void TestEmf::wideTextInTheSymbolFontIsItsSigns()
{
    // Office writes the Symbol font's bytes as U+F0xx, or as the bytes themselves.
    auto draw = [](const QString &face, const QString &text) {
        return metafile::render(canvas().font(1, -30, face, 2).select(1).ints(18, {1}).textOutW(10, 10, text).bytes())
            .image;
    };
    const QImage unicode = draw(QStringLiteral("serif"), QStringLiteral("α×π"));
    QVERIFY(!unicode.isNull());
    QCOMPARE(draw(QStringLiteral("Symbol"), QStringLiteral("\uF061\uF0B4\uF070")), unicode);
    QCOMPARE(draw(QStringLiteral("Symbol"), QStringLiteral("a\u00B4p")), unicode);
    QVERIFY(draw(QStringLiteral("serif"), QStringLiteral("a\u00B4p")) != unicode);
}

void TestEmf::wideTextEqualsTheSameTextInItsCharacterSet()
{
    auto writer = [] {
        return canvas().font(1, -30, QStringLiteral("DejaVu Sans"), 204).select(1).ints(18, {1}).textColour(Blue);
    };
    const QImage wide = metafile::render(writer().textOutW(10, 10, QStringLiteral("Жж")).bytes()).image;
    const QImage narrow = metafile::render(writer().textOutA(10, 10, "\xC6\xE6").bytes()).image;
    const QImage latin = metafile::render(writer().textOutW(10, 10, QStringLiteral("Ææ")).bytes()).image;
    QVERIFY(!wide.isNull());
    QVERIFY(hasColourIn(wide, QRect(10, 10, 60, 40), Blue));
    QVERIFY(!hasColourIn(wide, QRect(0, 0, 96, 8), Blue));
    QCOMPARE(narrow, wide);
    QVERIFY(latin != wide);
}

void TestEmf::textOptionsAndAlignment_data()
{
    // clang-format off
    // Four W of 20 pixels, about 76 wide, at x = 48 on the baseline.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QRect>("ink");
    QTest::addColumn<QRect>("clear");
    auto writer = [](int align) {
        return canvas().font(1, -20, QStringLiteral("DejaVu Sans"), 204).select(1).ints(18, {1}).ints(22, {align}).textColour(Blue);
    };
    QTest::newRow("TA_LEFT: all of it right of the point") << writer(24).textOutW(48, 60, QStringLiteral("WWWW")).bytes()
                                                           << QRect(60, 40, 30, 25) << QRect(0, 0, 46, 96);
    QTest::newRow("TA_RIGHT: all of it left of the point") << writer(24 | 2).textOutW(48, 60, QStringLiteral("WWWW")).bytes()
                                                           << QRect(10, 40, 30, 25) << QRect(50, 0, 46, 96);
    QTest::newRow("TA_CENTER: on both sides, left part") << writer(24 | 6).textOutW(48, 60, QStringLiteral("WWWW")).bytes()
                                                         << QRect(12, 40, 24, 25) << QRect(0, 0, 8, 96);
    QTest::newRow("TA_CENTER: on both sides, right part") << writer(24 | 6).textOutW(48, 60, QStringLiteral("WWWW")).bytes()
                                                          << QRect(60, 40, 24, 25) << QRect(88, 0, 8, 96);
    // ETO_NO_RECT: the record leaves out the rectangle, and the string follows at once.
    const QString text = QStringLiteral("WW");
    ByteWriter noRect;
    noRect.zeros(16).u32(1).f32(1).f32(1).i32(10).i32(60).u32(2).u32(8 + 16 + 12 + 24).u32(0x100).u32(0);
    noRect.u16(text[0].unicode()).u16(text[1].unicode());
    QTest::newRow("ETO_NO_RECT") << writer(24).record(84, noRect).bytes() << QRect(10, 40, 40, 25) << QRect(60, 0, 36, 96);
    // SmallTextOut: one byte a character with ETO_SMALL_CHARS, else two; no rectangle with
    // ETO_NO_RECT.
    QTest::newRow("SmallTextOut, one byte a character")
        << writer(24).record(SmallTextOut, ByteWriter().i32(10).i32(60).u32(2).u32(0x300).u32(1).f32(1).f32(1).raw("WW\0\0")).bytes()
        << QRect(10, 40, 40, 25) << QRect(60, 0, 36, 96);
    QTest::newRow("SmallTextOut, two bytes a character, with its rectangle")
        << writer(24).record(SmallTextOut, ByteWriter().i32(60).i32(60).u32(1).u32(0).u32(1).f32(1).f32(1).zeros(16).u16('W').u16(0)).bytes()
        << QRect(60, 40, 20, 25) << QRect(0, 0, 56, 96);
    // PolyTextOutW: two strings, each with its own place, after both of their descriptions.
    ByteWriter poly;
    const int strings = 8 + 16 + 12 + 4 + 2 * 40;
    poly.zeros(16).u32(1).f32(1).f32(1).u32(2);
    poly.i32(4).i32(30).u32(1).u32(strings).u32(0).zeros(16).u32(0);
    poly.i32(70).i32(80).u32(1).u32(strings + 4).u32(0).zeros(16).u32(0);
    poly.u16('W').u16(0).u16('W').u16(0);
    QTest::newRow("PolyTextOutW, first string") << writer(24).record(PolyTextOutW, poly).bytes()
                                                << QRect(4, 10, 20, 25) << QRect(30, 0, 36, 96);
    QTest::newRow("PolyTextOutW, second string") << writer(24).record(PolyTextOutW, poly).bytes()
                                                 << QRect(70, 60, 20, 25) << QRect(30, 0, 36, 96);
    // The first of them without its rectangle (ETO_NO_RECT): it is 24 bytes, not 40.
    ByteWriter mixed;
    const int after = 8 + 16 + 12 + 4 + 24 + 40;
    mixed.zeros(16).u32(1).f32(1).f32(1).u32(2);
    mixed.i32(4).i32(30).u32(1).u32(after).u32(0x100).u32(0);
    mixed.i32(70).i32(80).u32(1).u32(after + 4).u32(0).zeros(16).u32(0);
    mixed.u16('W').u16(0).u16('W').u16(0);
    QTest::newRow("PolyTextOutW, a string without its rectangle before one with it")
        << writer(24).record(PolyTextOutW, mixed).bytes() << QRect(70, 60, 20, 25) << QRect(30, 0, 36, 96);
    // clang-format on
}

void TestEmf::textOptionsAndAlignment()
{
    QFETCH(QByteArray, data);
    QFETCH(QRect, ink);
    QFETCH(QRect, clear);
    const metafile::Picture picture = metafile::render(data);
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QVERIFY(hasColourIn(picture.image, ink, Blue));
    QVERIFY(!hasColourIn(picture.image, clear, Blue));
}

void TestEmf::escapementTurnsInLogicalUnits_data()
{
    // clang-format off
    // Text at the picture's middle turned by its font's escapement, counter-clockwise as the
    // logical axes run: where y grows upwards, 270 degrees reads upwards on the picture.
    QTest::addColumn<bool>("yUpwards");
    QTest::addColumn<int>("escapement");
    QTest::addColumn<bool>("readsUpwards");
    QTest::newRow("y downwards, 90 degrees") << false << 900 << true;
    QTest::newRow("y downwards, 270 degrees") << false << 2700 << false;
    QTest::newRow("y upwards, 270 degrees") << true << 2700 << true;
    QTest::newRow("y upwards, 90 degrees") << true << 900 << false;
    // clang-format on
}

void TestEmf::escapementTurnsInLogicalUnits()
{
    QFETCH(bool, yUpwards);
    QFETCH(int, escapement);
    QFETCH(bool, readsUpwards);
    ByteWriter font;
    font.u32(1).i32(-20).i32(0).i32(escapement).i32(escapement).i32(400).u32(0x00CC0000);
    const QByteArray face = QByteArray::fromRawData(reinterpret_cast<const char *>(u"DejaVu Sans"), 22);
    font.raw(face).zeros(64 - 22);
    EmfWriter w = canvas();
    w.ints(17, {8}).ints(9, {96, yUpwards ? -96 : 96}).ints(10, {0, yUpwards ? 96 : 0}).ints(11, {96, 96});
    w.record(82, font).select(1).ints(18, {1}).ints(22, {24}).textColour(Blue); // transparent, on the baseline
    w.textOutW(48, 48, QStringLiteral("WWWW"));
    const metafile::Picture picture = metafile::render(w.bytes());
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    const QRect above(38, 0, 20, 44), below(38, 52, 20, 44);
    QCOMPARE(hasColourIn(picture.image, above, Blue), readsUpwards);
    QCOMPARE(hasColourIn(picture.image, below, Blue), !readsUpwards);
}

void TestEmf::textAdvancesPlaceEachCharacter()
{
    // Two dots 60 pixels apart, as the advances say, not as the font would set them.
    auto draw = [](const QList<int> &advances) {
        return metafile::render(canvas()
                                    .font(1, -20, QStringLiteral("DejaVu Sans"), 204)
                                    .select(1)
                                    .ints(18, {1})
                                    .textColour(Blue)
                                    .textOutW(4, 10, QStringLiteral(".."), advances)
                                    .bytes())
            .image;
    };
    const QImage spaced = draw({60, 60});
    QVERIFY(!spaced.isNull());
    QVERIFY(hasColourIn(spaced, QRect(4, 10, 10, 30), Blue));
    QVERIFY(hasColourIn(spaced, QRect(64, 10, 10, 30), Blue));
    QVERIFY(!hasColourIn(spaced, QRect(20, 0, 40, 96), Blue));
    const QImage natural = draw({});
    QVERIFY(!hasColourIn(natural, QRect(40, 0, 56, 96), Blue));
}

void TestEmf::refusals_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("reason");
    const QString nothing = QStringLiteral("в метафайле нет ни одной видимой фигуры, рисовать нечего");
    const QString noSize = QStringLiteral("в метафайле не указан размер рисунка");
    const QString tooLarge = QStringLiteral("рисунок слишком велик: больше 16\u00A0384 точек по стороне или 67\u00A0108\u00A0864 точек всего");
    QTest::newRow("frame of no width") << EmfWriter({0, 0, 0, 2540}).brush(1, 0, Red).select(1).rectangle(0, 0, 9, 9).bytes() << noSize;
    QTest::newRow("frame turned inside out") << EmfWriter({100, 0, -50, 2540}).brush(1, 0, Red).select(1).rectangle(0, 0, 9, 9).bytes() << noSize;
    QTest::newRow("wider than the cap") << EmfWriter({0, 0, 433600, 2540}).brush(1, 0, Red).select(1).rectangle(0, 0, 9, 9).bytes() << tooLarge;
    QTest::newRow("more pixels than the cap") << EmfWriter({0, 0, 250000, 250000}).brush(1, 0, Red).select(1).rectangle(0, 0, 9, 9).bytes() << tooLarge;
    QTest::newRow("widest frame a header can hold") << EmfWriter({-2147483647, 0, 2147483647, 2540}).brush(1, 0, Red).select(1).rectangle(0, 0, 9, 9).bytes() << tooLarge;
    QTest::newRow("header only") << canvas().bytes() << nothing;
    QTest::newRow("cut inside its only shape") << filled(Red).rectangle(0, 0, 50, 50).bytes().chopped(20 + 8)
                                               << QStringLiteral("файл повреждён: он обрывается раньше, чем нарисована хоть одна фигура");
    QTest::newRow("an EMF+ header and nothing more")
        << canvas().record(70, ByteWriter().u32(32).raw("EMF+").u16(0x4001).u16(1).u32(28).u32(16).zeros(16)).bytes()
        << nothing;
    QTest::newRow("header record larger than the file") << [] {
        QByteArray d = filled(Red).rectangle(0, 0, 9, 9).bytes();
        patchU32(d, 4, 1 << 20);
        return d;
    }() << QStringLiteral("файл повреждён: заголовок метафайла неполон или неверен");
    QTest::newRow("header record too short") << [] {
        QByteArray d = filled(Red).rectangle(0, 0, 9, 9).bytes();
        patchU32(d, 4, 44);
        return d;
    }() << QStringLiteral("файл повреждён: заголовок метафайла неполон или неверен");
    QTest::newRow("an open path is never drawn") << filled(Red).record(BeginPath, {}).rectangle(0, 0, 50, 50).bytes() << nothing;
    QTest::newRow("a path stroked with the null pen") << filled(Red).record(BeginPath, {}).rectangle(0, 0, 50, 50)
                                                             .record(EndPath, {}).record(StrokePath, QByteArray(16, '\0')).bytes()
                                                      << nothing;
    // clang-format on
}

void TestEmf::refusals()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    checkRefusal(data, reason);
}

void TestEmf::truncatedAtEveryRecordBoundary_data()
{
    // clang-format off
    drawsEachRecordFamily_data();
    // clang-format on
}

void TestEmf::truncatedAtEveryRecordBoundary()
{
    QFETCH(QByteArray, data);
    const QString problems = cutProblems(data, 4);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestEmf::damagedRecordSizeEndsPlayback_data()
{
    // clang-format off
    QTest::addColumn<std::uint32_t>("size");
    QTest::newRow("zero") << std::uint32_t(0);
    QTest::newRow("less than its own header") << std::uint32_t(4);
    QTest::newRow("all ones") << std::uint32_t(0xFFFFFFFF);
    QTest::newRow("past the file") << std::uint32_t(400);
    // clang-format on
}

void TestEmf::damagedRecordSizeEndsPlayback()
{
    QFETCH(std::uint32_t, size);
    EmfWriter w = filled(Red);
    w.rectangle(0, 0, 48, 96).brush(3, 0, Blue).select(3).rectangle(48, 0, 96, 96);
    const QList<qsizetype> at = w.boundaries();
    QByteArray data = w.bytes();
    const qsizetype blueRectangle = at[at.size() - 3];
    patchU32(data, blueRectangle + 4, size);
    checkPlaybackEndsAtDamagedRecord(data, w.bytes().left(blueRectangle), {{{24, 48}, Red}, {{72, 48}, Nothing}});
}

void TestEmf::paintingStopsWhenItsWorkIsSpent()
{
    // A 16384 × 4096 picture painted red over forty times, white last: the budget ends
    // before the white coat, and what was painted until then is shown.
    EmfWriter w({0, 0, 433487, 108372});
    w.pen(1, NullPen, 0, 0).select(1).brush(2, 0, Red).select(2);
    for (int i = 0; i < 40; ++i)
        w.rectangle(0, 0, 16384, 4096);
    w.brush(3, 0, White).select(3).rectangle(0, 0, 16384, 4096);
    checkPaintedUntilTheWorkRanOut(w.bytes());
}

void TestEmf::workBudgetAtItsValue_data()
{
    // clang-format off
    // A 1024 × 1024 picture filled whole, red, over and over, blue the last time. A fill
    // costs its record, its five points, its pixels and the rows its two sides cross.
    QTest::addColumn<int>("fills");
    QTest::addColumn<bool>("whole");
    const double fill = metafile::RecordWork + 5 * metafile::PointWork + 1024.0 * 1024 + 2 * 1024 * metafile::CrossingWork;
    const int affordable = int(std::floor(metafile::PaintBudget / fill));
    QTest::newRow("as many fills as the budget pays for") << affordable << true;
    QTest::newRow("one more") << affordable + 1 << false;
    // clang-format on
}

void TestEmf::workBudgetAtItsValue()
{
    QFETCH(int, fills);
    QFETCH(bool, whole);
    EmfWriter w({0, 0, 27093, 27093});
    w.pen(1, NullPen, 0, 0).select(1).brush(2, 0, Red).select(2);
    for (int i = 1; i < fills; ++i)
        w.rectangle(0, 0, 1024, 1024);
    w.brush(3, 0, Blue).select(3).rectangle(0, 0, 1024, 1024);
    const metafile::Picture picture = metafile::render(w.bytes());
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), QSize(1024, 1024));
    QCOMPARE(picture.image.pixel(512, 512), whole ? Blue : Red);
    QCOMPARE(picture.notice, whole ? QString() : metafile::messages::tooMuchToDraw());
}

void TestEmf::everyTryAtAPictureSharesItsWork_data()
{
    // clang-format off
    // The first try's open path spends the work; the EMF+ part, tried next, fills the
    // picture red with what work the first try left.
    addSecondTryRows(QStringLiteral("second try"));
    // clang-format on
}

void TestEmf::everyTryAtAPictureSharesItsWork()
{
    QFETCH(int, rectangles);
    QFETCH(bool, drawn);
    checkSecondTry(plainTryThenEmfPlus(rectangles), drawn, {{48, 48}, Red});
}

void TestEmf::smoothingIsCharged_data()
{
    // clang-format off
    // Smoothing walks each edge its whole height again on every row it crosses, for the
    // share 0.15 + e / 100 of the e edges there, at 4 units a row walked, and 240 units for
    // each pixel a slanted edge runs across; level edges cost nothing.
    QTest::addColumn<QPolygonF>("shape");
    QTest::addColumn<double>("smoothing");
    const double twoUprightEdges = 4 * 64 * (64 + 64) * (0.15 + 2 / 100.0);
    QTest::newRow("square of 64")
        << QPolygonF({{16, 16}, {80, 16}, {80, 80}, {16, 80}}) << twoUprightEdges;
    QTest::newRow("right triangle of 64, its slant across 64 columns")
        << QPolygonF({{16, 16}, {80, 80}, {16, 80}}) << twoUprightEdges + 240 * 64;
    QTest::newRow("square of 64 above the picture")
        << QPolygonF({{16, -80}, {80, -80}, {80, -16}, {16, -16}}) << 0.0;
    // clang-format on
}

void TestEmf::smoothingIsCharged()
{
    QFETCH(QPolygonF, shape);
    QFETCH(double, smoothing);
    QCOMPARE(workSpent(emfPlusFill(shape, true)) - workSpent(emfPlusFill(shape, false)), smoothing);
    // The shape is still drawn, smoothed: a slanted edge leaves pixels partly covered.
    if (smoothing == 0)
        return;
    const metafile::Picture picture = metafile::render(emfPlusFill(shape, true));
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.pixel(40, 60), Red);
    const int partlyCovered = qAlpha(picture.image.pixel(47, 47));
    QVERIFY2(shape.size() == 4 || (partlyCovered > 0 && partlyCovered < 255),
             qPrintable(QString::number(partlyCovered)));
}

// A comb of upright edges 64 rows tall, one at each of the columns in the order given, joined
// by level edges along its top and its bottom in turn.
QPolygonF comb(const QList<int> &columns)
{
    QPolygonF shape;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        const double x = columns[k], top = 16, bottom = 80;
        shape << QPointF(x, k % 2 ? bottom : top) << QPointF(x, k % 2 ? top : bottom);
    }
    return shape;
}

void TestEmf::fillsOnWholePixelsAreCharged_data()
{
    // clang-format off
    // The scan converter puts the columns where edges cross a row into a search tree under a
    // root at column 0, in the order of the path: edges side by side in order make each row's
    // tree a list, the k-th edge k steps down it. Past 32 edges each step beyond the first 16
    // of each crossing costs 1.5; a shape of 32 edges or fewer is scanned from a list.
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<double>("charged");
    auto inOrder = [](int edges, int step) {
        QList<int> columns;
        for (int k = 0; k < edges; ++k)
            columns << (step > 0 ? 16 + k : 79 - k);
        return columns;
    };
    auto listed = [](int edges) { return 1.5 * 64 * (edges * (edges + 1) / 2.0 - 16 * edges); };
    QTest::newRow("64 edges rising") << inOrder(64, 1) << listed(64);
    QTest::newRow("64 edges falling") << inOrder(64, -1) << listed(64);
    QTest::newRow("34 edges rising, two past a list") << inOrder(34, 1) << listed(34);
    QTest::newRow("32 edges rising, a list") << inOrder(32, 1) << 0.0;
    // Halving each interval in turn makes a tree at most seven deep, paid for by the crossings.
    QList<int> halving;
    for (int k = 0; k < 64; ++k) {
        int reversed = 0;
        for (int bit = 0; bit < 6; ++bit)
            reversed |= ((k >> bit) & 1) << (5 - bit);
        halving << 16 + reversed;
    }
    QTest::newRow("64 edges, each halving a gap") << halving << 0.0;
    // clang-format on
}

void TestEmf::fillsOnWholePixelsAreCharged()
{
    QFETCH(QList<int>, columns);
    QFETCH(double, charged);
    // Against the same comb in the halving order: the same points, bounds and crossings.
    QList<int> sorted = columns;
    std::sort(sorted.begin(), sorted.end());
    QList<int> balanced;
    std::function<void(qsizetype, qsizetype)> middleFirst = [&](qsizetype from, qsizetype to) {
        if (from >= to)
            return;
        const qsizetype middle = (from + to) / 2;
        balanced << sorted[middle];
        middleFirst(from, middle);
        middleFirst(middle + 1, to);
    };
    middleFirst(0, sorted.size());
    QCOMPARE(workSpent(emfPlusFill(comb(columns), false)) - workSpent(emfPlusFill(comb(balanced), false)), charged);
    // What is charged is drawn: the comb's first tooth, from column 16, on whole pixels.
    const metafile::Picture picture = metafile::render(emfPlusFill(comb(columns), false));
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.pixel(16, 48), Red);
    QCOMPARE(picture.image.pixel(15, 48), QRgb(0));
}

void TestEmf::combiningPathsIsCharged_data()
{
    // clang-format off
    // Swept from the left, each segment is tried against those reaching its left end, at 1
    // unit a try, and the crossings found cost 0.7 units times their number squared. Bars of
    // 40 × 20: the level one's four sides start at x 10, 10, 10 and 50, the upright one's at
    // 20, 20, 20 and 40; the sweep makes 0, 1, 2, then 2, 3, 4, 4 and 2 tries.
    QTest::addColumn<QRectF>("first");
    QTest::addColumn<QRectF>("second");
    QTest::addColumn<double>("charged");
    const QRectF level(10, 20, 40, 20);
    QTest::newRow("a bar across a bar, four crossings") << level << QRectF(20, 10, 20, 40) << 18 + 0.7 * 4 * 4;
    // Side by side, the second begins past the first's right end: each bar's sides are tried
    // only against its own, 0, 1, 2 and 2 tries a bar.
    QTest::newRow("two bars apart") << level << QRectF(60, 20, 40, 20) << 10.0;
    // One inside the other, their sides tried but never crossing.
    QTest::newRow("a bar inside a bar") << level << QRectF(20, 25, 20, 10) << 18.0;
    // clang-format on
}

void TestEmf::combiningPathsIsCharged()
{
    QFETCH(QRectF, first);
    QFETCH(QRectF, second);
    QFETCH(double, charged);
    QPainterPath a, b;
    a.addRect(first);
    b.addRect(second);
    QCOMPARE(metafile::booleanWork(a, b), charged);
    QCOMPARE(metafile::booleanWork(b, a), charged);
}

void TestEmf::clipsAreCharged_data()
{
    // clang-format off
    // Squares of 3 cut from the top row of the clip, side by side from its left edge: after
    // k of them the clip is k + 1 rectangles (the gaps of the top band, and the band below).
    // Each cut costs a record and 4 units for every rectangle of the clip and of the square.
    QTest::addColumn<int>("squares");
    QTest::addColumn<double>("charged");
    auto charge = [](int squares) {
        double work = 0;
        for (int k = 1; k <= squares; ++k)
            work += metafile::RecordWork + metafile::RegionRectWork * (k + 1);
        return work;
    };
    for (const int squares : {1, 2, 20})
        QTest::addRow("%d squares", squares) << squares << charge(squares);
    // clang-format on
}

void TestEmf::clipsAreCharged()
{
    QFETCH(int, squares);
    QFETCH(double, charged);
    EmfWriter w = filled(Red);
    const QByteArray unclipped = EmfWriter(w).rectangle(0, 0, 96, 96).bytes();
    for (int k = 0; k < squares; ++k)
        w.ints(29, {4 * k, 0, 4 * k + 3, 3}); // ExcludeClipRect
    const QByteArray clipped = w.rectangle(0, 0, 96, 96).bytes();
    QCOMPARE(workSpent(clipped) - workSpent(unclipped), charged);
    const metafile::Picture picture = metafile::render(clipped);
    QCOMPARE(picture.image.pixel(1, 1), 0u);
    QCOMPARE(picture.image.pixel(3, 1), Red);
}

void TestEmf::theClockStopsPaintingAndSaysSo()
{
    // Behind the count of work stands the clock: given no time at all, nothing is painted,
    // and given a little, what was painted in it is shown, each with what stopped it.
    EmfWriter w = filled(Red);
    w.rectangle(0, 0, 48, 96).brush(3, 0, Blue).select(3);
    QPolygon zigzag;
    for (int i = 0; i < 3000; ++i)
        zigzag << QPoint((i * 7919) % 96, i % 2 ? 95 : 0);
    for (int k = 0; k < 16; ++k)
        w.poly(Polygon, zigzag);
    metafile::PlayLimits none;
    none.deadline = QDeadlineTimer(0);
    const metafile::Picture refused = metafile::EmfPlayer::render(w.bytes(), QSize(), none);
    QVERIFY(refused.image.isNull());
    QCOMPARE(refused.error, metafile::messages::outOfTimeBeforeDrawing());
    // A second try at a picture has only the time the first left.
    const metafile::Picture secondTry = metafile::EmfPlayer::render(plainTryThenEmfPlus(1), QSize(), none);
    QVERIFY(secondTry.image.isNull());
    QCOMPARE(secondTry.error, metafile::messages::outOfTimeBeforeDrawing());
    QVERIFY(!metafile::render(plainTryThenEmfPlus(1)).image.isNull());

    metafile::PlayLimits little;
    little.deadline = QDeadlineTimer(20);
    const metafile::Picture cut = metafile::EmfPlayer::render(w.bytes(), QSize(), little);
    QVERIFY2(cut.error.isEmpty(), qPrintable(cut.error));
    QCOMPARE(cut.image.pixel(10, 48), Red);
    QCOMPARE(cut.notice, metafile::messages::outOfTime());
    // The same file, given the time, is drawn whole, as its work is within the budget.
    const metafile::Picture whole = metafile::render(w.bytes());
    QCOMPARE(whole.notice, QString());
}

void TestEmf::lineCapsByKind_data()
{
    // clang-format off
    // A line 20 pixels wide from (30, 48) to (66, 48): a square end reaches 10 pixels past
    // its end point all across, a round one only along the line, a flat one not at all.
    QTest::addColumn<int>("cap");
    QTest::addColumn<QRgb>("pastTheEnd");
    QTest::addColumn<QRgb>("pastTheCorner");
    QTest::newRow("round") << 0x000 << Blue << Nothing;
    QTest::newRow("square") << 0x100 << Blue << Blue;
    QTest::newRow("flat") << 0x200 << Nothing << Nothing;
    // clang-format on
}

void TestEmf::lineCapsByKind()
{
    QFETCH(int, cap);
    QFETCH(QRgb, pastTheEnd);
    QFETCH(QRgb, pastTheCorner);
    const QByteArray data = canvas().pen(1, 0x10000 | cap, 20, Blue).select(1).moveTo(30, 48).lineTo(66, 48).bytes();
    const QString problems = renderProblems(
        data, {{{48, 48}, Blue}, {{24, 48}, pastTheEnd}, {{21, 39}, pastTheCorner}, {{72, 48}, pastTheEnd}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestEmf::theSafetyNetIsOneForEveryTry()
{
    // Given no deadline, a picture has three seconds from when painting starts (thirty
    // under the sanitizers, which run the player some ten times slower).
#ifdef TAVRIN_SANITIZED
    QCOMPARE(metafile::PlayLimits{}.safetyNetMilliseconds, 30000);
#else
    QCOMPARE(metafile::PlayLimits{}.safetyNetMilliseconds, 3000);
#endif
    // A first try that uses the whole net leaves the second none: the second try, which
    // alone draws something and within a millisecond, is refused for the time.
    const double rectangle = metafile::RecordWork + 5 * metafile::PointWork;
    const QByteArray bytes = plainTryThenEmfPlus(int(metafile::PaintBudget / rectangle) - 60);
    metafile::PlayLimits limits;
    limits.safetyNetMilliseconds = 1;
    const metafile::Picture cut = metafile::EmfPlayer::render(bytes, QSize(), limits);
    QVERIFY(cut.image.isNull());
    QCOMPARE(cut.error, metafile::messages::outOfTimeBeforeDrawing());
    // With a net of its own for each try, the second would have drawn the picture.
    limits.safetyNetMilliseconds = 60000;
    const metafile::Picture whole = metafile::EmfPlayer::render(bytes, QSize(), limits);
    QVERIFY2(whole.error.isEmpty(), qPrintable(whole.error));
    QCOMPARE(whole.image.pixel(48, 48), Red);
}

void TestEmf::workSpentBeforeAnyShapeIsSaidSo()
{
    // A path of half a million rectangles spends the whole budget before it is ever filled:
    // the file is refused as too much to draw, not as a file with nothing in it.
    EmfWriter w = canvas(4);
    w.pen(1, NullPen, 0, 0).select(1).brush(2, 0, Red).select(2).ints(59, {});
    for (int i = 0; i < 500000; ++i)
        w.rectangle(0, 0, 10, 10);
    w.ints(60, {}).ints(62, {0, 0, 100, 100});
    const metafile::Picture picture = metafile::render(w.bytes());
    QVERIFY(picture.image.isNull());
    QCOMPARE(picture.error, metafile::messages::tooMuchBeforeDrawing());
}

void TestEmf::objectIndexPastTheTableIsIgnored()
{
    // Four handles: creating into 4 or beyond, and selecting or deleting there, changes nothing.
    EmfWriter w = canvas(4);
    w.pen(1, NullPen, 0, 0)
        .select(1)
        .brush(2, 0, Red)
        .select(2)
        .brush(4, 0, Blue)
        .select(4)
        .brush(0x7FFFFFFF, 0, Blue)
        .select(0x7FFFFFFF)
        .deleteObject(0xFFFFFFFF)
        .select(0x80001234)
        .rectangle(0, 0, 96, 96);
    const metafile::Picture picture = metafile::render(w.bytes());
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.pixel(48, 48), Red);
}

void TestEmf::bitmapOffsetsOutsideTheRecordDrawNothing()
{
    const QByteArray dib = packedDib(fourColours(), 24);
    EmfWriter w = filled(Green);
    w.rectangle(0, 0, 20, 20).stretchDiBits({0, 0, 96, 96}, {2, 2}, dib, 40);
    const QList<qsizetype> at = w.boundaries();
    const qsizetype blit = at[at.size() - 3];
    struct Damage {
        qsizetype field;
        std::uint32_t value;
    };
    // Offsets and sizes of the header and the bits, each pointing past the record.
    for (const Damage damage :
         {Damage{48, 0xFFFFFFF0}, Damage{52, 0x7FFFFFFF}, Damage{56, 4000}, Damage{60, 0xFFFFFFFF}}) {
        QByteArray data = w.bytes();
        patchU32(data, blit + damage.field, damage.value);
        const metafile::Picture picture = metafile::render(data);
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.pixel(10, 10), Green);
        // The header may still decode when only the bits are damaged; they then show nothing.
        QVERIFY(picture.image.pixel(72, 72) == Nothing);
    }

    // A DIB whose header declares more rows than the bits hold shows the rows there are.
    QImage tall(4, 8, QImage::Format_RGB32);
    tall.fill(Blue);
    QByteArray shortDib = packedDib(tall, 24);
    shortDib.chop(6 * 12);
    const metafile::Picture partial =
        metafile::render(canvas().stretchDiBits({0, 0, 96, 96}, {4, 8}, shortDib, 40).bytes());
    QVERIFY2(partial.error.isEmpty(), qPrintable(partial.error));
    const QString problems = checkProbes(partial.image, {{{48, 90}, Blue}, {{48, 40}, Nothing}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestEmf::pastTheCapsOnlyWhatCanShowIsDrawn()
{
    // 4.4 m wide: its top left screenful is drawn at the picture's own scale, and the red
    // square at 10–50 pixels sits where it would in the whole picture.
    const QByteArray wide = EmfWriter({0, 0, 433600, 2540})
                                .pen(1, NullPen, 0, 0)
                                .select(1)
                                .brush(2, 0, Red)
                                .select(2)
                                .rectangle(10, 10, 50, 50)
                                .bytes();
    const metafile::Picture picture = metafile::render(wide, QSize(800, 600));
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), QSize(800, 96));
    const QString problems = checkProbes(picture.image, {{{30, 30}, Red}, {{60, 60}, Nothing}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Even the visible part is held to the caps.
    QCOMPARE(
        metafile::render(EmfWriter({0, 0, 2540000, 2540000}).brush(1, 0, Red).select(1).rectangle(0, 0, 9, 9).bytes(),
                         QSize(20000, 20000))
            .error,
        QStringLiteral(
            "рисунок слишком велик: больше 16\u00A0384 точек по стороне или 67\u00A0108\u00A0864 точек всего"));
}

void TestEmf::extremeCoordinatesAndTransformsStayInside_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    const int big = 2147483647, small = -2147483647 - 1;
    QTest::newRow("largest coordinates") << filled(Red).rectangle(small, small, big, big).ellipse(small, 0, big, 10)
                                                .ints(47, {small, small, big, big, big, 0, small, 0}).bytes();
    QTest::newRow("huge world scale") << filled(Red).worldTransform(3e38f, 0, 0, 3e38f, 3e38f, -3e38f)
                                             .rectangle(-1000, -1000, 1000, 1000).bytes();
    QTest::newRow("infinite world transform is refused")
        << filled(Red).record(35, ByteWriter().f32(std::numeric_limits<float>::infinity()).f32(0).f32(0).f32(1).f32(0).f32(0))
               .rectangle(0, 0, 96, 96).bytes();
    QTest::newRow("huge window onto a tiny viewport")
        << filled(Red).ints(17, {8}).ints(9, {1, 1}).ints(11, {big, big}).rectangle(small, small, big, big).bytes();
    QTest::newRow("huge pen") << canvas().pen(1, 0, big, Blue).select(1).moveTo(0, 0).lineTo(big, big).bytes();
    QTest::newRow("huge angle arc sweep")
        << canvas().pen(1, 0, 1, Blue).select(1).record(41, ByteWriter().i32(48).i32(48).u32(0xFFFFFFFF).f32(1e30f).f32(3e38f)).bytes();
    QTest::newRow("huge font") << canvas().font(1, small, QStringLiteral("DejaVu Sans")).select(1)
                                      .textOutW(0, 0, QStringLiteral("Ж")).bytes();
    // The records that read regions, gradients, point lists and parallelograms.
    const QRect widest(QPoint(small, small), QPoint(big - 1, big - 1)); // written as small to big
    QTest::newRow("regions of the largest rectangles, framed by the largest edge")
        << filled(Red).fillRegion(2, {widest}).paintRegion({widest}).frameRegion(2, {widest, {0, 0, 10, 10}}, big, small).bytes();
    QTest::newRow("gradients between the farthest points")
        << canvas().gradientFill(0, {{{small, small}, Red}, {{big, big}, Blue}}, {{0, 1}})
               .gradientFill(2, {{{small, 0}, Red}, {{big, small}, Green}, {{0, big}, Blue}}, {{0, 1, 2}}).bytes();
    QTest::newRow("poly draw to the farthest points")
        << canvas().pen(1, 0, 1, Blue).select(1).polyDraw(QPolygon{{small, small}, {big, big}, {small, big}, {big, small}, {0, 0}},
                                                          {6, 2, 4, 4, 4 | 1}).bytes();
    QTest::newRow("bitmap onto the largest parallelogram")
        << canvas().plgBlt(QPolygon{{small, small}, {big, small}, {small, big}}, {2, 2}, packedDib(fourColours(), 24), 40, {}, 0)
               .plgBlt(QPolygon{{0, 0}, {0, 0}, {0, 0}}, {2, 2}, packedDib(fourColours(), 24), 40, {}, 0).bytes();
    // clang-format on
}

void TestEmf::extremeCoordinatesAndTransformsStayInside()
{
    QFETCH(QByteArray, data);
    const metafile::Picture picture = metafile::render(data);
    QVERIFY(picture.image.isNull() != picture.error.isEmpty());
    if (!picture.image.isNull())
        QCOMPARE(picture.image.size(), QSize(96, 96));
}

QTEST_MAIN(TestEmf)
#include "tst_emf.moc"
