// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/numbertext.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

// Checks two free functions, one reading a double from typed text and one writing a float as text,
// both given the decimal separator as a single character. Qt Test runs a slot once per row of the
// table filled by its `_data` partner, and a row's values reach the slot by column name. The
// round-trip slot feeds the writer's text back to the reader, and the last slot does the same with
// separators taken from real locales.
class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textToNumber_data();
    void textToNumber();
    void numberToText_data();
    void numberToText();
    void roundTripKeepsTheSingle();
    void localesOwnDecimalPoint_data();
    void localesOwnDecimalPoint();
};

void TestNumberText::textToNumber_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    // A row's value must have exactly the column's type: 12 instead of 12.0 would abort the run,
    // not convert.
    QTest::addColumn<double>("expected");
    const double inf = std::numeric_limits<double>::infinity();

    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("one blank") << " " << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("separator alone") << "," << 0.0;
    QTest::newRow("plain") << "12" << 12.0;
    QTest::newRow("comma decimals") << "2,5" << 2.5;
    QTest::newRow("point decimals") << "2.5" << 2.5;
    QTest::newRow("no integer part") << ",5" << 0.5;
    QTest::newRow("trailing separator") << "5." << 5.0;
    QTest::newRow("second separator ends it") << "1.2.3" << 1.2;
    QTest::newRow("thousands with a blank") << "1 000" << 1000.0;
    QTest::newRow("thousands with a no-break space") << "1\u00A0000" << 1000.0;
    QTest::newRow("thousands with a narrow no-break space") << "1\u202F000" << 1000.0;
    QTest::newRow("thousands and decimals") << "12 345,5" << 12345.5;
    QTest::newRow("blank after the separator") << "1, 5" << 1.5;
    // A blank is skipped only between digits or right after the separator; here a separator
    // follows it, so reading stops at 1.
    QTest::newRow("blank before the separator ends it") << "1 ,5" << 1.0;
    QTest::newRow("blank before the exponent ends it") << "1 e3" << 1.0;
    QTest::newRow("blank inside the exponent ends it") << "1e 3" << 1.0;
    QTest::newRow("blanks around") << " \t\u00A012\n" << 12.0;
    QTest::newRow("trailing letters") << "12abc" << 12.0;
    QTest::newRow("blank then letters") << "12 abc" << 12.0;
    QTest::newRow("negative") << "-2" << -2.0;
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("negative zero") << "-0" << 0.0;
    QTest::newRow("two signs") << "+-3" << 0.0;
    QTest::newRow("sign, blank, digits") << "- 3" << 0.0;
    QTest::newRow("exponent") << "1e3" << 1000.0;
    QTest::newRow("capital exponent, signed") << "2,5E-1" << 0.25;
    QTest::newRow("exponent without digits") << "7e" << 7.0;
    QTest::newRow("exponent sign without digits") << "7e+" << 7.0;
    QTest::newRow("tenth") << "0.1" << 0.1;
    QTest::newRow("beyond double") << "1e400" << inf;
    QTest::newRow("beyond double, negative") << "-1e400" << -inf;
    QTest::newRow("400 digits") << QString(400, u'9') << inf;
    QTest::newRow("below double") << "1e-400" << 0.0;
    QTest::newRow("huge exponent") << "1e99999999999999999999" << inf;
    // Nineteen nines: past what a 64-bit exponent holds, where a wrapped one turns negative.
    QTest::newRow("exponent past any integer") << "1e9999999999999999999" << inf;
    QTest::newRow("negative exponent past any integer") << "1e-9999999999999999999" << 0.0;
    // The exponent alone is past a double's range, but 1e-4 times 1e310 is 1e306, so overflow may
    // be judged only with the mantissa counted in.
    QTest::newRow("tiny mantissa, huge exponent") << "0.0001e310" << 1e306;
    // The reverse case: 1e-320 is still a subnormal double, but 1e-5 times it is 1e-325, under the
    // smallest one, about 4.9e-324.
    QTest::newRow("fraction zeros past the range") << "0.00001e-320" << 0.0;
    // clang-format on
}

void TestNumberText::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // The `::` is needed because the slot of the same name hides the free function. Doubles
    // compare here within about one part in 1e12, yet an expected zero accepts only zero, of
    // either sign, and an infinity must match in sign.
    QCOMPARE(::textToNumber(text, u','), expected);
}

void TestNumberText::numberToText_data()
{
    // clang-format off
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");

    QTest::newRow("zero") << 0.0f << "0" << "0";
    QTest::newRow("negative zero") << -0.0f << "0" << "0";
    QTest::newRow("whole") << 1440.0f << "1440" << "1440";
    // The product rounds to the single 0.0100000007, not the one nearest 0.01; seven significant
    // digits hide the difference.
    QTest::newRow("tenth squared") << float(double(0.1f) * double(0.1f)) << "0,01" << "0.01";
    QTest::newRow("half") << 7.5f << "7,5" << "7.5";
    QTest::newRow("seven digits") << 5.999998f << "5,999998" << "5.999998";
    QTest::newRow("small, still fixed") << 0.000796274f << "0,000796274" << "0.000796274";
    QTest::newRow("below 1E-04") << 0.00005f << "5E-05" << "5E-05";
    QTest::newRow("just below 1E+07") << 9999999.0f << "9999999" << "9999999";
    // 16777216 is 1.6777216E+07, whose eighth digit rounds the seventh up to give 1.677722.
    QTest::newRow("from 1E+07 up") << 16777216.0f << "1,677722E+07" << "1.677722E+07";
    QTest::newRow("largest single") << std::numeric_limits<float>::max() << "3,402823E+38" << "3.402823E+38";
    QTest::newRow("negative") << -6.0f << "-6" << "-6";
    QTest::newRow("pi as the program takes it") << 3.14f << "3,14" << "3.14";
    // clang-format on
}

void TestNumberText::numberToText()
{
    QFETCH(float, value);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    QCOMPARE(::numberToText(value, QLocale(QLocale::Russian).decimalPoint().front()), russian);
    QCOMPARE(::numberToText(value, QLocale(QLocale::English).decimalPoint().front()), english);
    QCOMPARE(::numberToText(value, QLocale::c().decimalPoint().front()), english);
}

void TestNumberText::roundTripKeepsTheSingle()
{
    // The seven-digit text of a single reads back within a relative 6e-7 of it.
    for (const float value : {0.1f, 1.0f / 3.0f, 3.1400001f, 123456.7f, 1.0e-30f, 3.0e38f, -2.5e-5f}) {
        const float back = float(::textToNumber(::numberToText(value, u','), u','));
        // Seven digits are off by at most 5e-7 of the value, and rounding back to a single adds
        // about 6e-8, which stays under 6e-7. The bound is relative because the values run from
        // 1e-30 to 3e38.
        QVERIFY2(std::fabs(back - value) <= 6e-7f * std::fabs(value), qPrintable(QString::number(value)));
    }
}

void TestNumberText::localesOwnDecimalPoint_data()
{
    // clang-format off
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("written"); // 2.5 as the window writes it there
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("expected");
    QTest::newRow("ar_EG, its own point") << "ar_EG" << "2\u066B5" << "2\u066B5" << 2.5;
    QTest::newRow("ar_EG, a comma") << "ar_EG" << "2\u066B5" << "2,5" << 2.5;
    QTest::newRow("ar_EG, a point") << "ar_EG" << "2\u066B5" << "0.25" << 0.25;
    QTest::newRow("fa_IR, its own point") << "fa_IR" << "2\u066B5" << "12\u066B75" << 12.75;
    QTest::newRow("ru_RU, a comma") << "ru_RU" << "2,5" << "2,5" << 2.5;
    // U+066B counts as a separator only when it is the point passed in, whereas comma and point
    // are accepted beside it in the ar_EG rows.
    QTest::newRow("ru_RU, the Arabic point ends the number") << "ru_RU" << "2,5" << "2\u066B5" << 2.0;
    QTest::newRow("en_US, a point") << "en_US" << "2.5" << "2.5" << 2.5;
    // clang-format on
}

void TestNumberText::localesOwnDecimalPoint()
{
    QFETCH(QString, locale);
    QFETCH(QString, written);
    QFETCH(QString, typed);
    QFETCH(double, expected);
    const QChar point = QLocale(locale).decimalPoint().front();
    QCOMPARE(::numberToText(2.5f, point), written);
    // Text written with a locale's point must read back with the same point, whatever the row's
    // typed text is.
    QCOMPARE(::textToNumber(written, point), 2.5);
    QCOMPARE(::textToNumber(typed, point), expected);
}

// This main() creates no application object, so the functions tested here have to work without
// one.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
