// SPDX-License-Identifier: GPL-3.0-or-later
// Text to number takes whatever a pupil types; number to text must show the single it was
// given closely enough that reading it back gives that single again, to 6e-7 relative.
#include "platform/numbertext.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void checkReading(QStringView text)
{
    const double value = textToNumber(text, QChar(0x066B));
    if (std::isnan(value)) {
        std::fprintf(stderr, "textToNumber gave NaN for \"%s\"\n", qPrintable(text.toString()));
        std::abort();
    }
}

void checkRoundTrip(float value, QChar decimalPoint)
{
    const QString text = numberToText(value, decimalPoint);
    const float back = float(textToNumber(text, decimalPoint));
    if (!(std::fabs(double(back) - double(value)) <= 6e-7 * std::fabs(double(value)))) {
        std::fprintf(stderr, "%.9g shows as \"%s\", which reads back as %.9g\n", double(value), qPrintable(text),
                     double(back));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The bytes as typed text, and as raw UTF-16 code units (lone surrogates included).
    checkReading(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    std::u16string units(size / 2, u'\0');
    std::memcpy(units.data(), data, units.size() * 2);
    checkReading(QStringView(units));

    // The first four bytes as a single.
    if (size >= sizeof(float)) {
        float value;
        std::memcpy(&value, data, sizeof value);
        if (std::isnormal(value)) {
            checkRoundTrip(value, u'.');
            checkRoundTrip(value, u',');
            checkRoundTrip(value, QChar(0x066B));
        }
    }
    return 0;
}
