// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/numbertext.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool isBlank(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype skipBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

// The number as read so far, copied into plain ASCII so that from_chars, which knows no
// locale, can read it, with what decides, when from_chars finds it out of range, whether
// it overflowed or underflowed: where its first significant digit stands.
struct NumberText {
    std::string ascii;
    bool negative = false;
    bool anyDigit = false;
    bool anySignificant = false;
    long long integerDigitsFromSignificant = 0;
    long long fractionZerosBeforeSignificant = 0;
    long long exponent = 0; // saturated: only the sign and rough size of a huge one matter

    // The power of ten of the first significant digit: 2 for "123", -2 for "0,05".
    long long leadingPower() const
    {
        return integerDigitsFromSignificant > 0 ? integerDigitsFromSignificant - 1
                                                : -(fractionZerosBeforeSignificant + 1);
    }
};

// The sign, then the digits with one decimal separator among them; "1 000" is a thousand:
// a run of blanks followed by a digit continues the number. Returns where reading stopped.
qsizetype readDigits(QStringView text, qsizetype i, QChar decimalPoint, NumberText &number)
{
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        number.negative = text[i] == u'-';
        ++i;
    }
    bool inFraction = false;
    while (i < n) {
        const QChar c = text[i];
        if (isDigit(c)) {
            number.anyDigit = true;
            number.ascii.push_back(char(c.unicode()));
            if (c != u'0')
                number.anySignificant = true;
            if (!inFraction && number.anySignificant)
                ++number.integerDigitsFromSignificant;
            if (inFraction && !number.anySignificant)
                ++number.fractionZerosBeforeSignificant;
            ++i;
        } else if (!inFraction && (c == u'.' || c == u',' || c == decimalPoint)) {
            inFraction = true;
            number.ascii.push_back('.');
            ++i;
        } else if (number.anyDigit && isBlank(c)) {
            const qsizetype next = skipBlanks(text, i);
            if (next == n || !isDigit(text[next]))
                break;
            i = next;
        } else {
            break;
        }
    }
    return i;
}

// An exponent, "e" or "E" with an optional sign and at least one digit; without a digit the
// "e" is no part of the number.
void readExponent(QStringView text, qsizetype i, NumberText &number)
{
    const qsizetype n = text.size();
    if (i == n || (text[i] != u'e' && text[i] != u'E'))
        return;
    qsizetype j = i + 1;
    bool negative = false;
    if (j < n && (text[j] == u'+' || text[j] == u'-')) {
        negative = text[j] == u'-';
        ++j;
    }
    if (j == n || !isDigit(text[j]))
        return;
    number.ascii.push_back('e');
    if (negative)
        number.ascii.push_back('-');
    long long exponent = 0;
    for (; j < n && isDigit(text[j]); ++j) {
        number.ascii.push_back(char(text[j].unicode()));
        if (exponent < 1'000'000'000)
            exponent = exponent * 10 + (text[j].unicode() - u'0');
    }
    number.exponent = negative ? -exponent : exponent;
}

// The value of what was read; past the double range, an infinity where its first
// significant digit stands above the units and 0 where it stands below them.
double valueInRange(const NumberText &number)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(number.ascii.data(), number.ascii.data() + number.ascii.size(), value,
                                              std::chars_format::general);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        const bool overflow = number.anySignificant && number.leadingPower() + number.exponent > 0;
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return number.negative ? -value : value;
}

} // namespace

QChar decimalPoint()
{
    return QLocale().decimalPoint().front();
}

double textToNumber(QStringView text, QChar decimalPoint)
{
    NumberText number;
    const qsizetype end = readDigits(text, skipBlanks(text, 0), decimalPoint, number);
    if (!number.anyDigit)
        return 0.0;
    readExponent(text, end, number);
    return valueInRange(number);
}

QString numberToText(float value, QChar decimalPoint)
{
    if (value == 0.0f)
        return QStringLiteral("0");
    // to_chars with the general format and a precision is the printf %.7G rule.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, double(value), std::chars_format::general, 7);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    for (QChar &c : text) {
        if (c == u'.')
            c = decimalPoint;
        else if (c == u'e')
            c = u'E';
    }
    return text;
}
