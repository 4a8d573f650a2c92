// SPDX-License-Identifier: GPL-3.0-or-later
// Heron's formula with its one-shot side checks, from the option button and the menu.
#include "tests/support/calculatorrun.h"
#include "tests/support/formdriver.h"

#include <QLocale>

// Follows Heron's formula through its questions and re-questions, from Option6, which reads two
// sides from the boxes and asks for the third, and from PL, which asks for all three. Each row
// gives the exact order of prompts with their answers, then the boxes, caption and half-perimeter
// that must result. A side that fails a check is asked again once by that check, and the new
// answer goes on to the next one.
class TestHeron : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian)); }
    void sequences_data();
    void sequences();
};

namespace {

const QString Caption = QStringLiteral("площадь треугольника по формуле Герона  равна ");

// The prompts, by the check that asks them.
const char *const AskFirst = "введите сторону треугольника ";
// The double blank is part of the prompt, as are the odd blanks and commas in the texts below:
// they identify which check is asking.
const char *const AskSecond = "введите  вторую сторону треугольника ";
const char *const AskThird = "введите третью сторону треугольника ";
const char *const ThirdOverSum = " третья сторона больше суммы двух других сторон ";
const char *const SecondOverSumPanel =
    "введите  вторую сторону треугольника ,т.к. вторая сторона больше суммы двух других сторон";
const char *const FirstOverSumPanel =
    "введите первую  сторону треугольника, т.к. первая сторона больше суммы двух других ";
const char *const FirstOverSumMenu =
    "введите  первую сторону треугольника,т.к первая сторона больше суммы двух других сторон ";
const char *const SecondOverSumMenu =
    "введите  вторую сторону треугольника,т.к вторая сторона больше суммы двух других сторон ";
// Differs from AskThird by one blank, which is how the rows tell the menu's extra check from the
// first question.
const char *const ThirdAgain = "введите  третью сторону треугольника ";
const char *const FirstOverHalf = "первая  сторона треугольника больше полупериметра ";
const char *const SecondOverHalf = " вторая сторона треугольника больше полупериметра ";
const char *const ThirdOverHalf = "третья  сторона треугольника больше полупериметра ";

} // namespace

void TestHeron::sequences_data()
{
    // clang-format off
    addCalculatorRunColumns();
    // The half-perimeter from the sides that were finally accepted.
    QTest::addColumn<float>("p");

    // p = (3 + 4 + 5) / 2 = 6 and the root of 6 * 3 * 2 * 1 is 6. The 7 in txtSt3 is not taken as
    // the third side.
    QTest::newRow("Option6 3, 4 and 5")
        << "Option6" << list({"3", "4", "7", "0", "0", "99"}) << list({AskThird}) << list({"5"})
        << list({"3", "4", "7", "0", "0", "6"}) << Caption << 6.0f;
    // The leading number counts, so 4abc is 4, and unlike Option1 this button rewrites the two
    // boxes it reads.
    QTest::newRow("Option6 the boxes rewritten as numbers")
        << "Option6" << list({" 3.0", "4abc", "", "", "", ""}) << list({AskThird}) << list({"5"})
        << list({"3", "4", "", "", "", "6"}) << Caption << 6.0f;
    QTest::newRow("Option6 all zero, the prompt cancelled")
        << "Option6" << list({"0", "0", "0", "0", "0", ""}) << list({AskThird}) << list({""})
        << list({"0", "0", "0", "0", "0", "0"}) << Caption << 0.0f;
    // A side equal to the sum of the others passes the checks: p = 3, one factor is 0, and so is
    // the area.
    QTest::newRow("Option6 degenerate 1, 2, 3")
        << "Option6" << list({"1", "2", "0", "0", "0", ""}) << list({AskThird}) << list({"3"})
        << list({"1", "2", "0", "0", "0", "0"}) << Caption << 3.0f;
    // 5 > 1 + 1 asks again; 5 once more gives p = 3.5, and 5 > 3.5 asks a last time. With 1, p is
    // 1.5 and the area is the root of 1.5 * 0.5 * 0.5 * 0.5.
    QTest::newRow("Option6 1, 1, 5 twice, then the half-perimeter check of the third side")
        << "Option6" << list({"1", "1", "0", "0", "0", ""}) << list({AskThird, ThirdOverSum, ThirdOverHalf})
        << list({"5", "5", "1"}) << list({"1", "1", "0", "0", "0", "0,4330127"}) << Caption << 1.5f;
    // 4 > 3 + 0 asks for the second side, then 4 > 3.5 asks again. The final 3 is what txtSt2
    // shows.
    QTest::newRow("Option6 3, 4 and 0: the second side asked twice")
        << "Option6" << list({"3", "4", "0", "0", "0", ""}) << list({AskThird, SecondOverSumPanel, SecondOverHalf})
        << list({"0", "4", "3"}) << list({"3", "3", "0", "0", "0", "0"}) << Caption << 3.0f;
    QTest::newRow("Option6 the first side asked twice")
        << "Option6" << list({"10", "1", "0", "0", "0", ""}) << list({AskThird, FirstOverSumPanel, FirstOverHalf})
        << list({"1", "10", "1"}) << list({"1", "1", "0", "0", "0", "0,4330127"}) << Caption << 1.5f;
    QTest::newRow("PL 3, 4 and 5")
        << "PL" << list({"0", "0", "0", "0", "0", ""}) << list({AskFirst, AskSecond, AskThird})
        << list({"3", "4", "5"}) << list({"3", "4", "0", "0", "0", "6"}) << Caption << 6.0f;
    // The menu checks the third side against the sum a second time, so the repeated 5 is caught
    // there and no half-perimeter prompt follows.
    QTest::newRow("PL 1, 1, 5 and 5 again: the extra check asks once more")
        << "PL" << list({"0", "0", "0", "0", "0", ""})
        << list({AskFirst, AskSecond, AskThird, ThirdOverSum, ThirdAgain}) << list({"1", "1", "5", "5", "1"})
        << list({"1", "1", "0", "0", "0", "0,4330127"}) << Caption << 1.5f;
    // After 100, p = (1 + 100 + 1) / 2 = 51 and 100 > 51, so the second side is asked once more.
    QTest::newRow("PL 1, 10, 1: the replaced second side fails the half-perimeter")
        << "PL" << list({"0", "0", "0", "0", "0", ""})
        << list({AskFirst, AskSecond, AskThird, SecondOverSumMenu, SecondOverHalf})
        << list({"1", "10", "1", "100", "1"}) << list({"1", "1", "0", "0", "0", "0,4330127"}) << Caption << 1.5f;
    QTest::newRow("PL 10, 1, 1: the first side asked")
        << "PL" << list({"0", "0", "0", "0", "0", ""}) << list({AskFirst, AskSecond, AskThird, FirstOverSumMenu})
        << list({"10", "1", "1", "1"}) << list({"1", "1", "0", "0", "0", "0,4330127"}) << Caption << 1.5f;
    // Three zeros trip no check, since 0 is not greater than 0. The third side has no box, so
    // txtSt3 keeps its 7.
    QTest::newRow("PL every prompt cancelled")
        << "PL" << list({"5", "6", "7", "0", "0", "8"}) << list({AskFirst, AskSecond, AskThird})
        << list({"", "", ""}) << list({"0", "0", "7", "0", "0", "0"}) << Caption << 0.0f;
    // clang-format on
}

void TestHeron::sequences()
{
    QFETCH(float, p);

    FormDriver form;
    checkCalculatorRun(form);
    if (QTest::currentTestFailed())
        return;
    // Shows that p was worked out again after the last replaced side; a stale one would be 3.5
    // instead of 1.5 in the row with 1, 1 and 5.
    QCOMPARE(form.values().p, p);
    QCOMPARE(form.dialogs.warnings(), QStringList());
}

QTEST_MAIN(TestHeron)
#include "tst_heron.moc"
