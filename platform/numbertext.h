// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Conversions between what a pupil types and the numbers the calculators hold.
// Both are pure: the caller passes the decimal point, which the program takes from
// decimalPoint() below.

// The decimal point of every number the program shows, reads or writes: the default
// locale's, that is the system's unless the default is set (the tests pin Russian). No
// window has a locale of its own, and a widget's locale() is a copy of the default made
// when the widget is, so the default is the one source that is never out of date.
QChar decimalPoint();

// Reads the number at the start of the text and never fails: blanks around it are
// ignored, "." and "," both separate the decimals and so does the locale's own decimal
// point (the Arabic "٫", say), blanks between digits are skipped and so are blanks after a
// separator that follows a digit ("1, 5" reads as 1,5; "1 ,5" stops at the blank), reading
// stops at the first character that cannot continue the number, and text with no number
// gives 0. A
// number beyond the double range gives an infinity of its sign. Whatever numberToText
// writes with a decimal point reads back with the same one.
double textToNumber(QStringView text, QChar decimalPoint);

// Seven significant digits, as many as a single carries; trailing zeros dropped;
// exponent form from 1E+07 up and below 1E-04; negative zero shows as "0".
QString numberToText(float value, QChar decimalPoint);
