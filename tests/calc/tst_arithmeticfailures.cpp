// SPDX-License-Identifier: GPL-3.0-or-later
// A value that does not fit a single stops the calculator with a warning: the result box
// is emptied and the formula caption is back at its start, and the window goes on computing.
#include "tests/support/formdriver.h"
#include "tests/support/sketchprobe.h"

#include <QLocale>

// Drives one failing calculation per table row and checks what the window keeps and what it
// resets. Each run first computes a trapezoid, so that there is an old result, caption and set of
// working values to compare with. The failing control then runs with scripted answers, and the
// warning, boxes, result, caption, one chosen working value and the sketch are checked. A plain
// rectangle at the end shows that the same window still computes.
class TestArithmeticFailures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian)); }
    void failure_data();
    void failure();
};

namespace {

const QString RectangleCaption = QStringLiteral("площадь прямоугольника равна     S=ab ");
const QString TwoBlanks = QStringLiteral("  ");
const char *const RectangleSide = "введите сторону  прямоугольника ";
const char *const RectangleSecondSide = "введите вторую сторону прямоугольника ";
const char *const HeronFirst = "введите сторону треугольника ";
const char *const HeronSecond = "введите  вторую сторону треугольника ";
const char *const HeronThird = "введите третью сторону треугольника ";
const char *const AreaTooLarge = "Площадь слишком велика: её нельзя вычислить.";
const char *const AngleTooLarge = "Угол слишком велик: площадь нельзя вычислить.";
const char *const SidesTooLarge = "Стороны треугольника слишком велики: площадь нельзя вычислить.";

// Before each case the window holds the trapezoid 3, 5, 4: a = 3, b = 5, h = 4, S = 16.
void computeEarlierFigure(FormDriver &form)
{
    form.setBoxes({QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("4")});
    form.run(QStringLiteral("Option3"));
    // Its sketch is wiped, so that whatever the failing case draws shows.
    form.panel().canvas->eraseMarks();
}

} // namespace

void TestArithmeticFailures::failure_data()
{
    // clang-format off
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("boxes"); // txtSt1, txtSt2, txtSt3, Text1, Text2; txtRes holds "16"
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QStringList>("after"); // txtSt1, txtSt2, txtSt3, Text1, Text2
    // A pointer to member lets a row name the working value that must survive the failure;
    // failure() applies it to the form's values.
    QTest::addColumn<float WorkingValues::*>("kept");
    QTest::addColumn<float>("keptValue");
    const QStringList none;
    const QStringList anglePrompts = list({"введите сторону  треугольника ", "введите вторую сторону треугольника ",
                                           "введите градусную меру угла между этими  сторонами треугольника ",
                                           "введите минуты "});

    // The largest single is about 3.4e38, so 1e39 is refused while the box is read, and a is still
    // the trapezoid's 3.
    QTest::newRow("a box beyond the single range")
        << "Option1" << list({"1e39", "5", "0", "0", "0"}) << none << none
        << "Число в поле «сторона a» слишком велико." << list({"1e39", "5", "0", "0", "0"})
        << &WorkingValues::a << 3.0f;
    // 1e400 does not fit a double either (the limit is about 1.8e308), yet the warning has the
    // same wording as for a number too large for a single.
    QTest::newRow("a box beyond the double range")
        << "Option8" << list({"3", "4", "0", "1e400", "0"}) << none << none
        << "Число в поле «угол в градусах» слишком велико." << list({"3", "4", "0", "1e400", "0"})
        << &WorkingValues::degrees << 0.0f;
    // The sign does not matter, the size does. The warning quotes the prompt without its trailing
    // blank but with the double blank inside it.
    QTest::newRow("a prompt's answer beyond the single range: nothing more is asked")
        << "PR1" << list({"2", "5", "0", "0", "0"}) << list({RectangleSide}) << list({"-1e39"})
        << "Число, введённое в ответ на вопрос «введите сторону  прямоугольника», слишком велико."
        << list({"2", "5", "0", "0", "0"}) << &WorkingValues::a << 3.0f;
    // 1e30 * 1e30 = 1e60 fits a double but no single, so both sides are read without complaint and
    // the area is what fails.
    QTest::newRow("an area beyond the single range")
        << "Option1" << list({"1e30", "1e30", "0", "0", "0"}) << none << none << AreaTooLarge
        << list({"1e30", "1e30", "0", "0", "0"}) << &WorkingValues::S << 16.0f;
    // Both answers are valid singles, but their product is 1e40. The boxes keep 2 and 5, so PR1
    // must have its area before it writes the sides back.
    QTest::newRow("an area beyond the single range writes nothing back")
        << "PR1" << list({"2", "5", "0", "0", "0"}) << list({RectangleSide, RectangleSecondSide})
        << list({"1e20", "1e20"}) << AreaTooLarge << list({"2", "5", "0", "0", "0"})
        << &WorkingValues::S << 16.0f;
    QTest::newRow("a circle too large draws no disc")
        << "KR" << list({"2", "5", "0", "0", "0"}) << list({"введите радиус r "}) << list({"1e20"}) << AreaTooLarge
        << list({"2", "5", "0", "0", "0"}) << &WorkingValues::S << 16.0f;
    // The two sides add up to 6e38. The boxes still read 3e38 as typed, not 3E+38, so this failure
    // comes before the sides are written back.
    QTest::newRow("a side check beyond the single range")
        << "Option6" << list({"3e38", "3e38", "0", "0", "0"}) << list({HeronThird}) << list({"0"})
        << "Стороны треугольника слишком велики: проверить их нельзя."
        << list({"3e38", "3e38", "0", "0", "0"}) << &WorkingValues::S << 16.0f;
    // Here the sides pass their checks and are written back as 3E+38; then 9e38 / 2 = 4.5e38 is
    // too large. The trapezoid does not set p, so it is still 0.
    QTest::newRow("a semi-perimeter beyond the single range")
        << "PL" << list({"0", "0", "0", "0", "0"}) << list({HeronFirst, HeronSecond, HeronThird})
        << list({"3e38", "3e38", "3e38"}) << "Полупериметр треугольника слишком велик: площадь нельзя вычислить."
        << list({"3E+38", "3E+38", "0", "0", "0"}) << &WorkingValues::p << 0.0f;
    // Each check asks once and takes the new answer as it is. With 5, 5 and then 10 the
    // semi-perimeter is (1 + 1 + 10) / 2 = 6, and 6 * 5 * 5 * (6 - 10) = -600 has no real root.
    QTest::newRow("sides that make no triangle")
        << "Option6" << list({"1", "1", "0", "0", "0"})
        << list({HeronThird, " третья сторона больше суммы двух других сторон ",
                 "третья  сторона треугольника больше полупериметра "})
        << list({"5", "5", "10"}) << "Треугольника с такими сторонами не существует."
        << list({"1", "1", "0", "0", "0"}) << &WorkingValues::S << 16.0f;
    // The semi-perimeter, 1.5e38, still fits. The area is about 0.433 * 1e76, which does not, and
    // by then the two sides have been written back.
    QTest::newRow("a triangle's area beyond the single range")
        << "PL" << list({"0", "0", "0", "0", "0"}) << list({HeronFirst, HeronSecond, HeronThird})
        << list({"1e38", "1e38", "1e38"}) << AreaTooLarge << list({"1E+38", "1E+38", "0", "0", "0"})
        << &WorkingValues::S << 16.0f;
    // The angle's four points: the angle in degrees, in radians, the product of the sides, the
    // area. No angle whose degrees fit a single overflows once it is turned into radians, and
    // the area is at most half the product of the sides, so only the first and third can fail.
    QTest::newRow("an angle in degrees beyond the single range")
        << "Option8" << list({"3", "4", "0", "3,4e38", "3,4e38"}) << none << none << AngleTooLarge
        << list({"3", "4", "0", "3,4e38", "3,4e38"}) << &WorkingValues::x << 0.0f;
    // Degrees and minutes each fit a single, but -3.4e38 - 3.4e38/60 is about -3.457e38, which is
    // past the negative limit.
    QTest::newRow("an angle in degrees beyond the single range, from the prompts")
        << "PR8" << list({"2", "5", "0", "0", "0"}) << anglePrompts << list({"3", "4", "-3,4e38", "-3,4e38"})
        << AngleTooLarge << list({"2", "5", "0", "0", "0"}) << &WorkingValues::x << 0.0f;
    // At 0° the area would be 0, but the product of the sides, 1e40, is checked in its own right.
    QTest::newRow("sides whose product is beyond the single range, at 0°")
        << "Option8" << list({"1e20", "1e20", "0", "0", "0"}) << none << none << SidesTooLarge
        << list({"1e20", "1e20", "0", "0", "0"}) << &WorkingValues::S << 16.0f;
    // The area itself would fit, at about 1e40 * 0.01744 / 2 = 8.7e37; the product of the sides
    // still stops it.
    QTest::newRow("sides whose product is beyond the single range, at 1°")
        << "PR8" << list({"2", "5", "0", "0", "0"}) << anglePrompts << list({"1e20", "1e20", "1", "0"})
        << SidesTooLarge << list({"2", "5", "0", "0", "0"}) << &WorkingValues::S << 16.0f;
    // clang-format on
}

void TestArithmeticFailures::failure()
{
    QFETCH(QString, control);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, answers);
    QFETCH(QString, warning);
    QFETCH(QStringList, after);
    QFETCH(float WorkingValues::*, kept);
    QFETCH(float, keptValue);

    FormDriver form;
    computeEarlierFigure(form);
    // Makes sure there is an old result to lose; otherwise an empty result box further down would
    // prove nothing.
    QCOMPARE(form.panel().result->text(), QStringLiteral("16"));
    form.runScripted(control, boxes, prompts, answers);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form.dialogs.warnings(), QStringList{warning});
    // The sixth text is the result box, which has its own check because it is emptied while the
    // other five are kept.
    QCOMPARE(form.boxTexts().first(5), after);
    QCOMPARE(form.panel().result->text(), QString());
    QCOMPARE(form.caption(), TwoBlanks);
    QCOMPARE(form.values().*kept, keptValue);
    QCOMPARE(sketchprobe::drawn(form.panel().canvas->marks()), QStringList());

    // The window goes on: the next figure comes out right.
    form.setBoxes({QStringLiteral("3"), QStringLiteral("4")});
    QVERIFY(form.run(QStringLiteral("Option1")));
    QCOMPARE(form.panel().result->text(), QStringLiteral("12"));
    QCOMPARE(form.caption(), RectangleCaption);
    // The count is still one, so the rectangle raised no warning of its own.
    QCOMPARE(form.dialogs.warnings().size(), 1);
}

QTEST_MAIN(TestArithmeticFailures)
#include "tst_arithmeticfailures.moc"
