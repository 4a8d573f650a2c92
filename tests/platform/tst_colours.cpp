// SPDX-License-Identifier: GPL-3.0-or-later
// The design's colours: 0x00BBGGRR values, the numbered system colours, and the caption
// colour chosen for a back colour.
#include "platform/look/colours.h"

#include <QTest>

#include <algorithm>
#include <cmath>

// Checks the colour functions against tables of expected values and, for contrast, against a
// formula worked out separately here. Each slot whose name ends in _data fills the rows for the
// slot it is named after, which runs once per row. The two window tests share one list of design
// colours and divide at the classic light grey: from that grey upwards the colours are kept, and
// just below it they may be mixed towards black or white. The dark window test takes its bounds
// from contrastRatio() and captionColourOn(), so a failure in their own tests should be looked at
// first.
class TestColours : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void designColours_data();
    void designColours();
    void systemColours_data();
    void systemColours();
    void captionColour_data();
    void captionColour();
    void contrastOfEveryLevel_data();
    void contrastOfEveryLevel();
    void designColourOnALightWindow_data();
    void designColourOnALightWindow();
    void designColourOnADarkWindow_data();
    void designColourOnADarkWindow();
    void standingOut_data();
    void standingOut();
};

void TestColours::designColours_data()
{
    // clang-format off
    QTest::addColumn<uint>("bgr");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("red in the low byte") << 0x0000FFu << QColor(255, 0, 0);
    QTest::newRow("green") << 0x00FF00u << QColor(0, 255, 0);
    QTest::newRow("blue in the high byte") << 0xFF0000u << QColor(0, 0, 255);
    QTest::newRow("dark red") << 0x0000C0u << QColor(0xC0, 0, 0);
    // Three different bytes show any swap of channels: the low byte 0x56 is red, 0x34 is green and
    // the high byte 0x12 is blue.
    QTest::newRow("mixed") << 0x123456u << QColor(0x56, 0x34, 0x12);
    QTest::newRow("white") << 0xFFFFFFu << QColor(255, 255, 255);
    QTest::newRow("black") << 0x000000u << QColor(0, 0, 0);
    // clang-format on
}

void TestColours::designColours()
{
    QFETCH(uint, bgr);
    QFETCH(QColor, expected);
    QCOMPARE(bgrColour(bgr), expected);
}

void TestColours::systemColours_data()
{
    // clang-format off
    QTest::addColumn<SystemColour>("colour");
    QTest::addColumn<QColor>("expected");
    // A palette whose roles are all told apart, so each colour shows where it came from.
    QTest::newRow("2 active title bar, classic navy") << SystemColour::ActiveTitleBar << QColor(0x00, 0x00, 0x80);
    QTest::newRow("8 window text, from the palette") << SystemColour::WindowText << QColor(0x01, 0x02, 0x03);
    QTest::newRow("11 inactive border, classic light grey") << SystemColour::InactiveBorder << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("12 application workspace, classic grey") << SystemColour::ApplicationWorkspace << QColor(0x80, 0x80, 0x80);
    QTest::newRow("13 highlight, from the palette") << SystemColour::Highlight << QColor(0x11, 0x22, 0x33);
    QTest::newRow("16 button shadow, the palette's dark") << SystemColour::ButtonShadow << QColor(0x44, 0x55, 0x66);
    // clang-format on
}

void TestColours::systemColours()
{
    QFETCH(SystemColour, colour);
    QFETCH(QColor, expected);
    QPalette palette(QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::WindowText, QColor(0x01, 0x02, 0x03));
    palette.setColor(QPalette::Highlight, QColor(0x11, 0x22, 0x33));
    palette.setColor(QPalette::Dark, QColor(0x44, 0x55, 0x66));
    // No row expects Mid or Shadow. They are set so that a button shadow taken from either would
    // differ from Dark's 0x44, 0x55, 0x66.
    palette.setColor(QPalette::Mid, QColor(0x77, 0x88, 0x99));
    palette.setColor(QPalette::Shadow, QColor(0xAA, 0xBB, 0xCC));
    // Compared as 8-bit red, green and blue, so that the way a QColor stores its value and its
    // alpha play no part.
    QCOMPARE(systemColour(colour, palette).rgb(), expected.rgb());
}

void TestColours::captionColour_data()
{
    // clang-format off
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("caption");
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    QTest::newRow("navy") << QColor(0x00, 0x00, 0x80) << white;
    QTest::newRow("Fusion's highlight blue") << QColor(0x30, 0x8C, 0xC6) << black;
    QTest::newRow("classic grey") << QColor(0x80, 0x80, 0x80) << black;
    QTest::newRow("light grey") << QColor(0xC0, 0xC0, 0xC0) << black;
    QTest::newRow("a dark theme's grey") << QColor(0x31, 0x36, 0x3B) << white;
    QTest::newRow("a dark theme's highlight") << QColor(0x1D, 0x54, 0x8F) << white;
    // Pure red has a luminance of 0.2126, so black gives 0.2626 / 0.05 = 5.25 : 1 and white only
    // 1.05 / 0.2626 = 4 : 1. The dark red in the next row falls to about 0.112, where white wins
    // with about 6.5 : 1.
    QTest::newRow("pure red") << QColor(0xFF, 0x00, 0x00) << black;
    QTest::newRow("dark red") << QColor(0xC0, 0x00, 0x00) << white;
    QTest::newRow("white") << white << black;
    QTest::newRow("black") << black << white;
    // clang-format on
}

void TestColours::captionColour()
{
    QFETCH(QColor, back);
    QFETCH(QColor, caption);
    QCOMPARE(captionColourOn(back), caption);
}

namespace {

// The contrast rules' own formula, with the library's power.
double referenceContrast(const QColor &one, const QColor &other)
{
    const auto luminance = [](const QColor &colour) {
        // Undoes the sRGB curve: a straight line near black and a power above it. The bend lies
        // between levels 10 (0.039) and 11 (0.043), so a run over all levels takes both branches.
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one);
    const double b = luminance(other);
    // The lighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal luminances to 1.05 / 0.05 = 21 for black and white.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

void TestColours::contrastOfEveryLevel_data()
{
    // clang-format off
    QTest::addColumn<QRgb>("channels"); // which channels take the level; the others stay 0
    QTest::newRow("red") << qRgb(1, 0, 0);
    QTest::newRow("green") << qRgb(0, 1, 0);
    QTest::newRow("blue") << qRgb(0, 0, 1);
    QTest::newRow("grey") << qRgb(1, 1, 1);
    // clang-format on
}

void TestColours::contrastOfEveryLevel()
{
    QFETCH(QRgb, channels);
    for (int level = 0; level < 256; ++level) {
        // The row's channels are 0 or 1 and act as switches: at level 200 the red row gives (200,
        // 0, 0) and the grey row (200, 200, 200).
        const QColor colour(qRed(channels) * level, qGreen(channels) * level, qBlue(channels) * level);
        for (const QColor other : {QColor(Qt::white), QColor(Qt::black), QColor(0x30, 0x8C, 0xC6)}) {
            const double expected = referenceContrast(colour, other);
            // The allowance is relative and leaves room only for the last digits of a double, so a
            // rounded or coarse approximation of the power would fail.
            QVERIFY2(std::abs(contrastRatio(colour, other) - expected) <= 1e-12 * expected,
                     qPrintable(QStringLiteral("level %1 against %2").arg(level).arg(other.name())));
        }
    }
}

namespace {

// The design's fixed colours, as the sketches, the marker and the About window draw them.
const std::pair<const char *, QColor> DesignColours[] = {
    {"near-black", QColor(4, 0, 0)},  {"blue", QColor(0, 0, 255)},      {"red", QColor(255, 0, 0)},
    {"green", QColor(0, 255, 0)},     {"dark red", QColor(0xC0, 0, 0)}, {"grey", QColor(0x80, 0x80, 0x80)},
    {"white", QColor(255, 255, 255)},
};

// Serves both as the lightness from which design colours are kept and as the back colour against
// which their intended contrast is measured.
const QColor ClassicLightGrey(0xC0, 0xC0, 0xC0);

} // namespace

void TestColours::designColourOnALightWindow_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("design");
    // The first entry spells out std::pair because the list's element type is deduced from it; the
    // bare braces after it depend on that.
    for (const auto &[windowName, window] : {std::pair{"Qt's light grey", QColor(0xEF, 0xEF, 0xEF)},
                                             {"GNOME's light", QColor(0xF6, 0xF5, 0xF4)},
                                             {"white", QColor(Qt::white)},
                                             {"the classic light grey itself", ClassicLightGrey}}) {
        for (const auto &[name, design] : DesignColours)
            QTest::addRow("%s on %s", name, windowName) << window << design;
    }
}

void TestColours::designColourOnALightWindow()
{
    // The window the design's colours were picked for: every one is drawn as it is, even
    // green, which stands out from a light window by only 1.2 : 1.
    QFETCH(QColor, window);
    QFETCH(QColor, design);
    // The rows include the classic light grey itself, so the limit counts as light.
    QVERIFY(keepsDesignColours(window));
    QCOMPARE(designColourOn(window, design), design);
}

void TestColours::designColourOnADarkWindow_data()
{
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("design");
    // 0xBF is one level below the classic light grey, which pins the limit from the other side.
    for (const auto &[windowName, window] : {std::pair{"just below the classic light grey", QColor(0xBF, 0xBF, 0xBF)},
                                             {"mid grey", QColor(0x80, 0x80, 0x80)},
                                             {"GNOME's dark", QColor(0x32, 0x32, 0x32)},
                                             {"KDE's dark", QColor(0x31, 0x36, 0x3B)},
                                             {"black", QColor(Qt::black)}}) {
        for (const auto &[name, design] : DesignColours)
            QTest::addRow("%s on %s", name, windowName) << window << design;
    }
}

void TestColours::designColourOnADarkWindow()
{
    // Each colour stands out as much as it does from the classic light grey, and by 3 : 1 at
    // the least, as far as black or white can; and no more than one step of the mix further.
    QFETCH(QColor, window);
    QFETCH(QColor, design);
    QVERIFY(!keepsDesignColours(window));
    const QColor shown = designColourOn(window, design);
    // White stands out from the light grey by only about 1.8 : 1, so 3 : 1 is wanted for it;
    // near-black stands out by about 11.5 : 1, and that is wanted in full.
    const double wanted = std::max(3.0, contrastRatio(design, ClassicLightGrey));
    // The contrast of the better of black and white is the most any colour can have on this
    // window. On mid grey it is black's 5.3 : 1, so near-black's 11.5 : 1 is out of reach there.
    const double reachable = contrastRatio(captionColourOn(window), window);
    const double contrast = contrastRatio(shown, window);
    const QString report = QStringLiteral("%1 as %2: %3 : 1, wanted %4 : 1")
                               .arg(design.name(), shown.name())
                               .arg(contrast, 0, 'f', 2)
                               .arg(wanted, 0, 'f', 2);
    QVERIFY2(contrast >= std::min(wanted, reachable), qPrintable(report));
    // The upper bound holds only where the colour had to be changed and the goal can be met. White
    // on black, for instance, has 21 : 1 from the start though just 3 : 1 is wanted.
    if (contrastRatio(design, window) < wanted && wanted <= reachable)
        QVERIFY2(contrast <= wanted * 1.05, qPrintable(report));
    // The hue stays: each channel lies as far between the design's and the end's as the others.
    const QColor end = captionColourOn(window);
    // Tells how far a channel has moved from the design colour (0) to the end (1). A channel that
    // starts at its end has no such share and gives -1, which the loops below skip: for red mixed
    // towards white, only green and blue are compared.
    const auto share = [](int from, int to, int at) { return from == to ? -1.0 : double(at - from) / (to - from); };
    const double shares[] = {share(design.red(), end.red(), shown.red()),
                             share(design.green(), end.green(), shown.green()),
                             share(design.blue(), end.blue(), shown.blue())};
    for (const double one : shares) {
        for (const double other : shares) {
            if (one >= 0 && other >= 0)
                QVERIFY2(std::abs(one - other) <= 1.0 / 128, qPrintable(report));
        }
    }
}

void TestColours::standingOut_data()
{
    // clang-format off
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QColor>("expected");
    // The greys worked out by hand: 0x6B is the darkest grey 3 : 1 above navy (0x6A gives
    // 2.96 : 1), 0x69 the lightest 3 : 1 below the light grey.
    QTest::newRow("already stands out: itself") << QColor(0x32, 0x32, 0x32) << QColor(Qt::white) << 3.0 << QColor(Qt::white);
    // On this grey black reaches about 5.3 : 1 and white 3.9 : 1, both short of 10, so the better
    // end comes back.
    QTest::newRow("nothing reaches: the end") << QColor(0x80, 0x80, 0x80) << QColor(0x80, 0x80, 0x80) << 10.0 << QColor(Qt::black);
    // Navy's luminance is about 0.0156, so 3 : 1 above it takes 3 × 0.0656 - 0.05 = 0.147. 0x6B
    // just has that, while 0x6A has about 0.144.
    QTest::newRow("a dark fill on navy turns light") << QColor(0, 0, 0x80) << QColor(0x2D, 0x2D, 0x2D) << 3.0 << QColor(0x6B, 0x6B, 0x6B);
    // White starts on the lighter side but has only 1.8 : 1 there, so the mix has to cross the
    // back colour on its way to black.
    QTest::newRow("white on light grey turns dark") << QColor(0xC0, 0xC0, 0xC0) << QColor(Qt::white) << 3.0 << QColor(0x69, 0x69, 0x69);
    // clang-format on
}

void TestColours::standingOut()
{
    QFETCH(QColor, back);
    QFETCH(QColor, colour);
    QFETCH(double, ratio);
    QFETCH(QColor, expected);
    QCOMPARE(standingOutFrom(back, colour, ratio), expected);
}

// Runs without an application object, which neither the colours nor the palette built above need.
QTEST_APPLESS_MAIN(TestColours)
#include "tst_colours.moc"
