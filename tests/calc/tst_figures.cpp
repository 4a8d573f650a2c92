// SPDX-License-Identifier: GPL-3.0-or-later
// The rectangle, parallelogram, trapezoid, rhombus, triangle and circle, from the option
// buttons and from the menu, through the real window.
#include "tests/support/calculatorrun.h"
#include "tests/support/formdriver.h"
#include "tests/support/sketchprobe.h"

#include <QLocale>

// Checks the simple figures by running one control per table row and comparing boxes, prompts,
// caption, marker shape and sketch. Controls named Option take their numbers from the boxes, apart
// from the rhombus and the circle, which ask; the menu controls ask for everything. Two further
// tests use two calculators in a row on one window: one shows that a box that is not read leaves
// its working value alone, the other that a number written back can be read again in several
// locales.
class TestFigures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian)); }
    void calculators_data();
    void calculators();
    void boxesNotReadKeepTheirValues_data();
    void boxesNotReadKeepTheirValues();
    void writtenNumbersReadBack_data();
    void writtenNumbersReadBack();
};

namespace {

// What a fresh window shows.
const QString Hidden = QStringLiteral("hidden rectangle, transparent, fill #ff0000, back #ffffff");
// Option1 turns the marker into this square, while PR1 computes the same rectangle and leaves the
// marker hidden.
const QString Square = QStringLiteral("shown square, cross, fill #ff0000, back #ffffff");
// Option7 and KR both show an oval but differ in pattern and background, so each has its own text.
const QString HatchedOval = QStringLiteral("shown oval, upward diagonal, fill #ff0000, back #ff0000");
const QString SolidOval = QStringLiteral("shown oval, solid, fill #ff0000, back #ffffff");

const QString RectanglePanel = QStringLiteral("площадь прямоугольника равна     S=ab ");
// Panel and menu captions differ in their runs of blanks and are compared exactly, so the two
// constants must not be merged or tidied.
const QString RectangleMenu = QStringLiteral("площадь прямоугольника равна           S=ab ");
const QString ParallelogramPanel = QStringLiteral("площадь параллелограмма равна       S=ah ");
const QString ParallelogramMenu = QStringLiteral("площадь параллелограмма равна            S=ah ");
const QString TrapezoidPanel = QStringLiteral("площадь трапеции равна              S= (a+b)*h/2 ");
const QString TrapezoidMenu = QStringLiteral("площадь трапеции равна                S= (a+b)*h/2 ");
// The rhombus has the same caption from the panel and from the menu.
const QString Rhombus = QStringLiteral("площадь ромба равна                   S= d1*d2/2 ");
const QString TrianglePanel = QStringLiteral("площадь треугольника  равна     S= a*h/2 ");
const QString TriangleMenu = QStringLiteral("площадь треугольника  равна           S= a*h/2 ");
const QString CirclePanel = QStringLiteral("площадь круга равна    S=Пr*r");
const QString CircleMenu = QStringLiteral("площадь круга равна          S=Пr*r");

const QString RectangleSide = QStringLiteral("введите сторону  прямоугольника ");
const QString RectangleSecondSide = QStringLiteral("введите вторую сторону прямоугольника ");
const QString ParallelogramSide = QStringLiteral("введите сторону  параллелограмма ");
const QString ParallelogramHeight = QStringLiteral("введите высоту к этой стороне параллелограмма  ");
const QString TrapezoidBase = QStringLiteral("введите основание  трапеции ");
const QString TrapezoidSecondBase = QStringLiteral("введите второе основание трапеции ");
const QString TrapezoidHeight = QStringLiteral("введите высоту  трапеции ");
const QString DiagonalOne = QStringLiteral("введите диагональ d1");
const QString DiagonalTwo = QStringLiteral("введите диагональ d2");
const QString TriangleSide = QStringLiteral("введите сторону  треугольника ");
const QString TriangleHeight = QStringLiteral("введите высоту к этой стороне треугольника ");
const QString Radius = QStringLiteral("введите радиус r ");

// The five number boxes at 0 and an empty result box, in the order txtSt1, txtSt2, txtSt3, Text1,
// Text2, txtRes.
const QStringList Fresh = list({"0", "0", "0", "0", "0", ""});

} // namespace

void TestFigures::calculators_data()
{
    // clang-format off
    addCalculatorRunColumns();
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QStringList>("sketches");
    const QStringList none;

    QTest::newRow("Option1 3 by 4")
        << "Option1" << list({"3", "4", "0", "0", "0", ""}) << none << none
        << list({"3", "4", "0", "0", "0", "12"}) << RectanglePanel << Square << none;
    // A comma and a point both work as the decimal separator, and the boxes keep the spelling that
    // was typed.
    QTest::newRow("Option1 0.1 by 0.1 is the single of the product of two singles")
        << "Option1" << list({"0,1", "0.1", "0", "0", "0", ""}) << none << none
        << list({"0,1", "0.1", "0", "0", "0", "0,01"}) << RectanglePanel << Square << none;
    // An empty box counts as 0 and stays empty; the old result, 5, is replaced by 0.
    QTest::newRow("Option1 with txtSt1 empty")
        << "Option1" << list({"", "7", "0", "0", "0", "5"}) << none << none
        << list({"", "7", "0", "0", "0", "0"}) << RectanglePanel << Square << none;
    // Text with no number in it counts as 0 too, without a warning.
    QTest::newRow("Option1 with a blank and letters")
        << "Option1" << list({" ", "abc", "0", "0", "0", ""}) << none << none
        << list({" ", "abc", "0", "0", "0", "0"}) << RectanglePanel << Square << none;
    // A negative side is not refused and its sign reaches the result: -2 * 3 = -6.
    QTest::newRow("Option1 negative side")
        << "Option1" << list({"-2", "3", "0", "0", "0", ""}) << none << none
        << list({"-2", "3", "0", "0", "0", "-6"}) << RectanglePanel << Square << none;
    // The menu calculator replaces the answer's spelling: 2.50 comes back as 2,5, and 2.5 * 4 =
    // 10.
    QTest::newRow("PR1 writes the sides back as numbers")
        << "PR1" << Fresh << QStringList{RectangleSide, RectangleSecondSide} << list({"2.50", "4"})
        << list({"2,5", "4", "0", "0", "0", "10"}) << RectangleMenu << Hidden << none;
    // Cancelling does not abandon the calculation. Both sides become 0 and overwrite 7 and 8, the
    // old 56 becomes 0, and the three boxes that PR1 does not use keep 9, 1 and 2.
    QTest::newRow("PR1 both cancelled")
        << "PR1" << list({"7", "8", "9", "1", "2", "56"}) << QStringList{RectangleSide, RectangleSecondSide}
        << list({"", ""}) << list({"0", "0", "9", "1", "2", "0"}) << RectangleMenu << Hidden << none;
    // The height is in txtSt3: 4 * 3 = 12. Had the 9 in txtSt2 been read instead, the result would
    // be 36.
    QTest::newRow("Option2 reads txtSt1 and txtSt3 only")
        << "Option2" << list({"4", "9", "3", "0", "0", ""}) << none << none
        << list({"4", "9", "3", "0", "0", "12"}) << ParallelogramPanel << Hidden
        << list({"parallelogram"});
    // The second answer goes to txtSt3, so the 8 in txtSt2 has to survive. Unlike Option2, the
    // menu draws no parallelogram.
    QTest::newRow("PR2 4 and 2.5")
        << "PR2" << list({"0", "8", "0", "0", "0", ""}) << QStringList{ParallelogramSide, ParallelogramHeight}
        << list({"4", "2,5"}) << list({"4", "8", "2,5", "0", "0", "10"}) << ParallelogramMenu << Hidden
        << none;
    // (3 + 5) * 4 / 2 = 16.
    QTest::newRow("Option3 3, 5 and 4")
        << "Option3" << list({"3", "5", "4", "0", "0", ""}) << none << none
        << list({"3", "5", "4", "0", "0", "16"}) << TrapezoidPanel << Hidden
        << list({"trapezoid, top near-black"});
    // 2^24 + 1 is no single: summed in single it would give 25165824, in double 25165826.
    QTest::newRow("Option3 sums in double")
        << "Option3" << list({"16777216", "1", "3", "0", "0", ""}) << none << none
        << list({"16777216", "1", "3", "0", "0", "2,516583E+07"}) << TrapezoidPanel << Hidden
        << list({"trapezoid, top near-black"});
    QTest::newRow("TR1 3, 5 and 4")
        << "TR1" << Fresh << QStringList{TrapezoidBase, TrapezoidSecondBase, TrapezoidHeight}
        << list({"3", "5", "4"}) << list({"3", "5", "4", "0", "0", "16"}) << TrapezoidMenu << Hidden
        << none;
    // A cancelled prompt in the middle does not end the questions: the height is still asked, and
    // (3 + 0) * 4 / 2 = 6.
    QTest::newRow("TR1 second base cancelled")
        << "TR1" << Fresh << QStringList{TrapezoidBase, TrapezoidSecondBase, TrapezoidHeight}
        << list({"3", "", "4"}) << list({"3", "0", "4", "0", "0", "6"}) << TrapezoidMenu << Hidden
        << none;
    // This option button asks for its numbers. The diagonals have no box, so 1 to 5 stay as they
    // were and only the result changes: 6 * 4 / 2 = 12.
    QTest::newRow("Option4 6 and 4")
        << "Option4" << list({"1", "2", "3", "4", "5", ""}) << QStringList{DiagonalOne, DiagonalTwo}
        << list({"6", "4"}) << list({"1", "2", "3", "4", "5", "12"}) << Rhombus << Hidden << none;
    QTest::newRow("RB 6 and 4")
        << "RB" << list({"1", "2", "3", "4", "5", ""}) << QStringList{DiagonalOne, DiagonalTwo}
        << list({"6", "4"}) << list({"1", "2", "3", "4", "5", "12"}) << Rhombus << Hidden << none;
    // 4 * 3 / 2 = 6; with the 9 from txtSt2 as the height it would be 18.
    QTest::newRow("Option5 reads txtSt1 and txtSt3 only")
        << "Option5" << list({"4", "9", "3", "0", "0", ""}) << none << none
        << list({"4", "9", "3", "0", "0", "6"}) << TrianglePanel << Hidden << list({"triangle"});
    // An odd product shows that the half is kept: 5 * 3 / 2 = 7.5.
    QTest::newRow("Option5 base 5, height 3")
        << "Option5" << list({"5", "0", "3", "0", "0", ""}) << none << none
        << list({"5", "0", "3", "0", "0", "7,5"}) << TrianglePanel << Hidden << list({"triangle"});
    // The height is written to txtSt3, the box that Option5 reads it from, and txtSt2 keeps its 0.
    QTest::newRow("TR2 5 and 3")
        << "TR2" << Fresh << QStringList{TriangleSide, TriangleHeight} << list({"5", "3"})
        << list({"5", "0", "3", "0", "0", "7,5"}) << TriangleMenu << Hidden << none;
    QTest::newRow("Option7 radius 1") << "Option7" << Fresh << QStringList{Radius} << list({"1"})
                                      << list({"0", "0", "0", "0", "0", "3,14"}) << CirclePanel
                                      << HatchedOval << none;
    // 2 * 3.14 * 2 = 12.56. The radius has no box of its own, so the five number boxes stay at 0.
    QTest::newRow("Option7 radius 2") << "Option7" << Fresh << QStringList{Radius} << list({"2"})
                                      << list({"0", "0", "0", "0", "0", "12,56"}) << CirclePanel
                                      << HatchedOval << none;
    QTest::newRow("Option7 radius 10") << "Option7" << Fresh << QStringList{Radius} << list({"10"})
                                       << list({"0", "0", "0", "0", "0", "314"}) << CirclePanel
                                       << HatchedOval << none;
    // (r × 3.14) × r shows 2363027 here, where 3.14 × (r × r) would show 2363026.
    QTest::newRow("Option7 radius 867,5: the order of the products")
        << "Option7" << Fresh << QStringList{Radius} << list({"867,5"})
        << list({"0", "0", "0", "0", "0", "2363027"}) << CirclePanel << HatchedOval << none;
    QTest::newRow("KR radius 1") << "KR" << Fresh << QStringList{Radius} << list({"1"})
                                 << list({"0", "0", "0", "0", "0", "3,14"}) << CircleMenu << SolidOval
                                 << list({"disc"});
    // Squaring removes the sign, so the area is that of radius 2, and a disc is drawn all the
    // same.
    QTest::newRow("KR radius -2") << "KR" << Fresh << QStringList{Radius} << list({"-2"})
                                  << list({"0", "0", "0", "0", "0", "12,56"}) << CircleMenu << SolidOval
                                  << list({"disc"});
    // With radius 0 the marker still becomes the solid oval, but no disc is drawn.
    QTest::newRow("KR cancelled") << "KR" << Fresh << QStringList{Radius} << list({""})
                                  << list({"0", "0", "0", "0", "0", "0"}) << CircleMenu << SolidOval << none;
    // clang-format on
}

void TestFigures::calculators()
{
    QFETCH(QString, marker);
    QFETCH(QStringList, sketches);

    FormDriver form;
    // The columns set up by addCalculatorRunColumns are not fetched in this slot; marker and
    // sketches are the two it handles itself.
    checkCalculatorRun(form);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(describeMarker(*form.panel().marker), marker);
    // Compares the kinds of sketch found on the canvas. An empty list in the table means that
    // nothing may be drawn, which holds for the menu rows other than the circle.
    QCOMPARE(sketchprobe::drawn(form.panel().canvas->marks()), sketches);
    QCOMPARE(form.dialogs.warnings(), QStringList());
}

void TestFigures::boxesNotReadKeepTheirValues_data()
{
    // clang-format off
    QTest::addColumn<QString>("control");
    // Names the working value that the control must leave alone, as a pointer to member, so one
    // test body serves a and h style fields alike.
    QTest::addColumn<float WorkingValues::*>("untouched");
    QTest::newRow("Option2 keeps b") << "Option2" << &WorkingValues::b;
    QTest::newRow("Option5 keeps b") << "Option5" << &WorkingValues::b;
    QTest::newRow("Option1 keeps h") << "Option1" << &WorkingValues::h;
    // clang-format on
}

void TestFigures::boxesNotReadKeepTheirValues()
{
    QFETCH(QString, control);
    QFETCH(float WorkingValues::*, untouched);
    FormDriver form;
    form.script({QStringLiteral("введите основание  трапеции "), QStringLiteral("введите второе основание трапеции "),
                 QStringLiteral("введите высоту  трапеции ")},
                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    form.run(QStringLiteral("TR1"));
    // These differ from the answers 1, 2 and 3, so a control that wrongly read txtSt2 would turn b
    // into 9, and one that read txtSt3 would turn h into 5.
    form.setBoxes({QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("5")});
    // Taken after the boxes are filled but before the control runs, so any difference below comes
    // from that run.
    const float kept = form.values().*untouched;
    QVERIFY(form.run(control));
    QCOMPARE(form.values().*untouched, kept);
    QCOMPARE(form.dialogs.problems(), QString());
}

void TestFigures::writtenNumbersReadBack_data()
{
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("written"); // 2,5 as the window writes it back
    QTest::newRow("ru_RU") << "ru_RU" << "2,5";
    QTest::newRow("en_US") << "en_US" << "2.5";
    // The expected text keeps Western digits in the Arabic and Persian locales; the separator,
    // U+066B, is what changes.
    QTest::newRow("ar_EG") << "ar_EG" << "2\u066B5";
    QTest::newRow("fa_IR") << "fa_IR" << "2\u066B5";
    // clang-format on
}

// What a menu calculator writes into the boxes, a panel calculator reads back as the same
// number, whatever decimal point the locale writes.
void TestFigures::writtenNumbersReadBack()
{
    QFETCH(QString, locale);
    QFETCH(QString, written);
    // A default-constructed QLocale takes the default of that moment, so this has to come before
    // setDefault to hold the Russian one.
    const QLocale pinned;
    QLocale::setDefault(QLocale(locale));
    // Made after the locale is switched, so the window is built and run under the row's locale.
    FormDriver form;
    // The answer has a decimal comma in each row, so the en_US row also shows that a comma is
    // understood where the window writes a point.
    form.script({RectangleSide, RectangleSecondSide}, list({"2,5", "4"}));
    QVERIFY(form.run(QStringLiteral("PR1")));
    QCOMPARE(form.panel().sideA->text(), written);
    // Option1 now reads the text that PR1 has just left in the boxes, which is the round trip
    // under test.
    QVERIFY(form.run(QStringLiteral("Option1")));
    QLocale::setDefault(pinned);
    // 2.5 * 4 is a whole number, so one expected text serves the four locales.
    QCOMPARE(form.panel().result->text(), QStringLiteral("10"));
    QCOMPARE(form.dialogs.problems(), QString());
}

QTEST_MAIN(TestFigures)
#include "tst_figures.moc"
