// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbertext.h"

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

} // namespace

QChar decimalPoint()
{
    return QLocale().decimalPoint().front();
}

double textToNumber(QStringView text, QChar decimalPoint)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;

    // The number is copied into plain ASCII so that from_chars, which knows no locale, can read it.
    std::string ascii;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    bool anyDigit = false;
    bool inFraction = false;
    // Where the first significant digit stands relative to the decimal point decides,
    // when from_chars reports a range error, whether the number overflowed or underflowed.
    long long leadingExponent = 0;
    bool seenSignificant = false;
    long long integerDigitsAfterSignificant = 0;
    long long fractionZerosBeforeSignificant = 0;

    while (i < n) {
        const QChar c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            ascii.push_back(char(c.unicode()));
            if (!seenSignificant && c != u'0') {
                seenSignificant = true;
            }
            if (!inFraction && seenSignificant)
                ++integerDigitsAfterSignificant;
            if (inFraction && !seenSignificant)
                ++fractionZerosBeforeSignificant;
            ++i;
        } else if (!inFraction && (c == u'.' || c == u',' || c == decimalPoint)) {
            inFraction = true;
            ascii.push_back('.');
            ++i;
        } else if (anyDigit && isBlank(c)) {
            // "1 000" is a thousand: a run of blanks followed by a digit continues the number.
            qsizetype j = i;
            while (j < n && isBlank(text[j]))
                ++j;
            if (j < n && isDigit(text[j]))
                i = j;
            else
                break;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;

    long long exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool expNegative = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            expNegative = text[j] == u'-';
            ++j;
        }
        if (j < n && isDigit(text[j])) {
            ascii.push_back('e');
            if (expNegative)
                ascii.push_back('-');
            while (j < n && isDigit(text[j])) {
                ascii.push_back(char(text[j].unicode()));
                // Saturate: only the sign and rough size of a huge exponent matter.
                if (exponent < 1'000'000'000)
                    exponent = exponent * 10 + (text[j].unicode() - u'0');
                ++j;
            }
            if (expNegative)
                exponent = -exponent;
        }
    }

    double value = 0.0;
    const auto [end, error] =
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
    Q_UNUSED(end);
    if (error == std::errc::result_out_of_range) {
        if (!seenSignificant) {
            value = 0.0;
        } else {
            leadingExponent = integerDigitsAfterSignificant > 0 ? integerDigitsAfterSignificant - 1
                                                                : -(fractionZerosBeforeSignificant + 1);
            value = leadingExponent + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        }
    } else if (error != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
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
