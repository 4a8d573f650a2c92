// SPDX-License-Identifier: GPL-3.0-or-later
// The triangle from two sides and the angle between them, in degrees and minutes.
#include "tests/support/calculatorrun.h"
#include "tests/support/formdriver.h"

#include <QLocale>

// Runs the real calculator window through Option8, which takes its numbers from the boxes, and
// PR8, which asks four prompts, and compares boxes, caption and working values with the expected
// ones. Qt Test calls each _data slot first and then runs the slot of the same name once per row
// of that table. Each run makes its own FormDriver, so no figure carries over from one row to the
// next.
class TestAngle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the tests. The expected texts carry a decimal comma, as in
    // 5,999998, so they hold under a Russian default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian)); }
    void fromBoxes_data();
    void fromBoxes();
    void fromPrompts_data();
    void fromPrompts();
};

namespace {

const QString Caption = QStringLiteral("площадь треугольника по углу  равна S=1/2absin(x)");
const QStringList Prompts{
    QStringLiteral("введите сторону  треугольника "),
    QStringLiteral("введите вторую сторону треугольника "),
    QStringLiteral("введите градусную меру угла между этими  сторонами треугольника "),
    QStringLiteral("введите минуты "),
};

} // namespace

void TestAngle::fromBoxes_data()
{
    // clang-format off
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("area");
    // π is 3.14, so a right angle is a little short of π/2.
    QTest::newRow("3, 4, 90°") << "3" << "4" << "90" << "0" << "5,999998";
    // Minutes are sixtieths of a degree: 30 + 30/60 = 30.5, times 3.14/180 is 0.5320556 radians,
    // and 2 * 2 * sin / 2 gives 1.014612.
    QTest::newRow("2, 2, 30°30'") << "2" << "2" << "30" << "30" << "1,014612";
    // Minutes may go past 59: 88 + 120/60 = 90 degrees.
    QTest::newRow("4, 5, 88°120'") << "4" << "5" << "88" << "120" << "9,999997";
    QTest::newRow("1, 1, 180°") << "1" << "1" << "180" << "0" << "0,000796274";
    // The sine of 4.71 is negative, yet the expected area is positive: the sign is dropped, here
    // and at -90°.
    QTest::newRow("3, 4, 270°") << "3" << "4" << "270" << "0" << "5,999983";
    QTest::newRow("3, 4, -90°") << "3" << "4" << "-90" << "0" << "5,999998";
    QTest::newRow("no angle") << "3" << "4" << "0" << "0" << "0";
    QTest::newRow("a side of 0") << "0" << "4" << "45" << "0" << "0";
    QTest::newRow("every box at 0") << "0" << "0" << "0" << "0" << "0";
    // clang-format on
}

void TestAngle::fromBoxes()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, degrees);
    QFETCH(QString, minutes);
    QFETCH(QString, area);

    FormDriver form;
    // The 7 stands in txtSt3, which this calculator does not read: it must still be there
    // afterwards, and h must stay 0.
    const QStringList before{a, b, QStringLiteral("7"), degrees, minutes, QString()};
    form.setBoxes(before);
    QVERIFY(form.run(QStringLiteral("Option8")));

    QStringList after = before;
    after.last() = area;
    QCOMPARE(form.boxTexts(), after);
    QCOMPARE(form.caption(), Caption);
    QCOMPARE(form.dialogs.askedPrompts(), QStringList());
    QCOMPARE(form.values().h, 0.0f);
}

void TestAngle::fromPrompts_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("after"); // txtSt1, txtSt2, txtSt3, Text1, Text2, txtRes
    QTest::addColumn<float>("x");
    QTest::newRow("2, 2, 30°30'") << QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("30"),
                                                QStringLiteral("30")}
                                  << QStringList{QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("9"),
                                                 QStringLiteral("30"), QStringLiteral("30"), QStringLiteral("1,014612")}
                                  << 0.5320556f;
    // A trailing zero, a comma or a plus sign is accepted in an answer, but the box gets the plain
    // number.
    QTest::newRow("written back as numbers")
        << QStringList{QStringLiteral("3.0"), QStringLiteral("4,00"), QStringLiteral("+90"), QStringLiteral("0")}
        << QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("9"), QStringLiteral("90"),
                       QStringLiteral("0"), QStringLiteral("5,999998")}
        << 1.57f;
    // A cancelled prompt counts as 0 and the remaining ones are still asked.
    QTest::newRow("every prompt cancelled")
        << QStringList{QString(), QString(), QString(), QString()}
        << QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("9"), QStringLiteral("0"),
                       QStringLiteral("0"), QStringLiteral("0")}
        << 0.0f;
    // clang-format on
}

void TestAngle::fromPrompts()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, after);
    QFETCH(float, x);

    FormDriver form;
    checkCalculatorRun(form, QStringLiteral("PR8"), list({"5", "6", "9", "7", "8", "1"}), Prompts, answers, after,
                       Caption);
    // A failed check inside the helper returns from the helper alone, so the failure has to be
    // looked up here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form.values().x, x);
}

QTEST_MAIN(TestAngle)
#include "tst_angle.moc"
