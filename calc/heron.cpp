// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/heron.h"

#include "calc/arithmeticfailure.h"
#include "calc/steps.h"

#include <cmath>

namespace {

using V = WorkingValues;
using Side = float WorkingValues::*;

constexpr QStringView AskThirdSide = u"введите третью сторону треугольника ";
constexpr QStringView ThirdOverSum = u" третья сторона больше суммы двух других сторон ";
constexpr QStringView FirstOverHalf = u"первая  сторона треугольника больше полупериметра ";
constexpr QStringView SecondOverHalf = u" вторая сторона треугольника больше полупериметра ";
constexpr QStringView ThirdOverHalf = u"третья  сторона треугольника больше полупериметра ";
constexpr QStringView Caption = u"площадь треугольника по формуле Герона  равна ";

const QString TestTooLarge = QStringLiteral("Стороны треугольника слишком велики: проверить их нельзя.");

// A check is held as a single too: it fails when the rounded value is below 0, so a
// degenerate triangle passes. A failed check asks once for the side and goes on.
void askIfNegative(Panel &panel, double check, Side side, QStringView prompt)
{
    float rounded = 0;
    storeSingle(rounded, check, TestTooLarge);
    if (rounded < 0)
        askMeasure(panel, side, prompt);
}

// (x + y) − z: is the side z longer than the other two together?
void sumCheck(Panel &panel, Side x, Side y, Side z, QStringView prompt)
{
    const V &v = panel.values;
    askIfNegative(panel, (double(v.*x) + double(v.*y)) - double(v.*z), z, prompt);
}

// The semi-perimeter is stored rounded, as the checks and the formula use it.
void storeSemiPerimeter(Panel &panel)
{
    V &v = panel.values;
    storeSingle(v.p, (double(v.b) + double(v.a) + double(v.h)) / 2,
                QStringLiteral("Полупериметр треугольника слишком велик: площадь нельзя вычислить."));
}

// p − z: is the side z longer than the semi-perimeter?
void halfPerimeterCheck(Panel &panel, Side z, QStringView prompt)
{
    storeSemiPerimeter(panel);
    const V &v = panel.values;
    askIfNegative(panel, double(v.p) - double(v.*z), z, prompt);
}

void storeHeronArea(Panel &panel)
{
    storeSemiPerimeter(panel);
    const V &v = panel.values;
    const double p = v.p;
    const double product = p * (p - double(v.a)) * (p - double(v.b)) * (p - double(v.h));
    // A replaced side is never checked again, so these sides may still make no triangle.
    if (!(product >= 0))
        throw ArithmeticFailure(QStringLiteral("Треугольника с такими сторонами не существует."));
    storeArea(panel, std::sqrt(product));
}

// Both calculators end alike: each side against the semi-perimeter, the first two written
// back after their check, then the area.
void checkAgainstHalfPerimeterAndShowArea(Panel &panel)
{
    halfPerimeterCheck(panel, &V::a, FirstOverHalf);
    writeBack(panel, Box::SideA);
    halfPerimeterCheck(panel, &V::b, SecondOverHalf);
    writeBack(panel, Box::SideB);
    halfPerimeterCheck(panel, &V::h, ThirdOverHalf);
    storeHeronArea(panel);
    showResult(panel, Caption);
}

} // namespace

void heronFromBoxes(Panel &panel)
{
    readBox(panel, Box::SideA);
    readBox(panel, Box::SideB);
    askMeasure(panel, &V::h, AskThirdSide);
    sumCheck(panel, &V::b, &V::a, &V::h, ThirdOverSum);
    setCaption(panel, u" ");
    sumCheck(panel, &V::h, &V::a, &V::b,
             u"введите  вторую сторону треугольника ,т.к. вторая сторона больше суммы двух других сторон");
    writeBack(panel, Box::SideB);
    sumCheck(panel, &V::b, &V::h, &V::a,
             u"введите первую  сторону треугольника, т.к. первая сторона больше суммы двух других ");
    writeBack(panel, Box::SideA);
    checkAgainstHalfPerimeterAndShowArea(panel);
}

void heronFromPrompts(Panel &panel)
{
    askMeasure(panel, &V::a, u"введите сторону треугольника ");
    askMeasure(panel, &V::b, u"введите  вторую сторону треугольника ");
    askMeasure(panel, &V::h, AskThirdSide);
    sumCheck(panel, &V::b, &V::a, &V::h, ThirdOverSum);
    sumCheck(panel, &V::b, &V::h, &V::a,
             u"введите  первую сторону треугольника,т.к первая сторона больше суммы двух других сторон ");
    writeBack(panel, Box::SideA);
    sumCheck(panel, &V::h, &V::a, &V::b,
             u"введите  вторую сторону треугольника,т.к вторая сторона больше суммы двух других сторон ");
    writeBack(panel, Box::SideB);
    setCaption(panel, u" ");
    halfPerimeterCheck(panel, &V::h, u"введите  третью сторону треугольника ");
    checkAgainstHalfPerimeterAndShowArea(panel);
}
