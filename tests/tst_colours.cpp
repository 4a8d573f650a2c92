// SPDX-License-Identifier: GPL-3.0-or-later
// The design's colours: 0x00BBGGRR values, the numbered system colours, and the caption
// colour chosen for a back colour.
#include "colours.h"

#include <QTest>

#include <algorithm>
#include <cmath>

// Checks the colour functions in two ways. bgrColour, systemColour and captionColourOn are
// compared with tables of expected colours, one row at a time. contrastRatio is compared with
// referenceContrast, a second calculation of the same ratio, at each of the 256 levels of a
// channel or of grey. The tests share no state and can run in any order.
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
    // The low byte 0x56 becomes red, 0x34 green and the high byte 0x12 blue. All three differ, so
    // swapping any two channels would fail here.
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
    // The constructor derives the other roles from this one colour; the lines below then replace
    // the roles that matter with values no other role shares.
    QPalette palette(QColor(0xEE, 0xEE, 0xEE));
    palette.setColor(QPalette::WindowText, QColor(0x01, 0x02, 0x03));
    palette.setColor(QPalette::Highlight, QColor(0x11, 0x22, 0x33));
    palette.setColor(QPalette::Dark, QColor(0x44, 0x55, 0x66));
    // No row expects Mid or Shadow. They have colours of their own so that a button shadow taken
    // from either of them, instead of from Dark, would be noticed.
    palette.setColor(QPalette::Mid, QColor(0x77, 0x88, 0x99));
    palette.setColor(QPalette::Shadow, QColor(0xAA, 0xBB, 0xCC));
    // Compares the 8-bit channels, since QColor's own equality also looks at how a colour is
    // specified.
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
    // This row and the next lie on either side of the change. Pure red has luminance 0.2126, so
    // black reaches 0.2626 / 0.05 = 5.25 and white only 1.05 / 0.2626, about 4.0. Dark red has
    // about 0.112, which gives white about 6.5 and black about 3.2.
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
        // Undoes the sRGB transfer curve, which is a straight line near black. Level 10 is 10 /
        // 255 = 0.039 and is divided; level 11 is 0.043 and takes the power.
        const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double a = luminance(one);
    const double b = luminance(other);
    // The lighter colour goes on top, so the order of the arguments does not matter and the ratio
    // is at least 1. Black against white gives 1.05 / 0.05 = 21, and the 0.05 also keeps the
    // divisor above 0.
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
        // Each channel of the row is 0 or 1 and serves as a factor: green at level 200 is (0, 200,
        // 0), grey is (200, 200, 200).
        const QColor colour(qRed(channels) * level, qGreen(channels) * level, qBlue(channels) * level);
        for (const QColor other : {QColor(Qt::white), QColor(Qt::black), QColor(0x30, 0x8C, 0xC6)}) {
            const double expected = referenceContrast(colour, other);
            // The tolerance is relative to the expected ratio and leaves room only for rounding.
            // The message names the level and the other colour, which the row's name does not
            // tell.
            QVERIFY2(std::abs(contrastRatio(colour, other) - expected) <= 1e-12 * expected,
                     qPrintable(QStringLiteral("level %1 against %2").arg(level).arg(other.name())));
        }
    }
}

// Creates no application object, so tests added here must do without one.
QTEST_APPLESS_MAIN(TestColours)
#include "tst_colours.moc"
