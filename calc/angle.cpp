// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/angle.h"

#include "calc/schoolpi.h"
#include "calc/steps.h"

#include <cmath>

namespace {

constexpr QStringView Caption = u"площадь треугольника по углу  равна S=1/2absin(x)";

// Two steps can leave the single range, and each is checked there: the angle in degrees,
// where 3e38 degrees and 3e38 minutes make more than a single holds, and the product of the
// sides. The angle in radians is the checked angle times 3.14 / 180, smaller still, and the
// area is the checked product times a sine no larger than 1, halved: neither can overflow,
// and no step meets an infinity or a NaN, as every measure is stored finite. The area is
// still stored through storeArea, as every calculator's is. The sine is taken from the
// stored single and itself stays a double. The area is never negative, whatever the angle.
void storeAngleAndArea(Panel &panel)
{
    WorkingValues &v = panel.values;
    const double angle = double(v.minutes) / 60 + double(v.degrees);
    checkSingleRange(angle, QStringLiteral("Угол слишком велик: площадь нельзя вычислить."));
    v.x = float(angle * SchoolPi / 180);
    const double sine = std::sin(double(v.x));
    const double sides = double(v.b) * double(v.a);
    checkSingleRange(sides, QStringLiteral("Стороны треугольника слишком велики: площадь нельзя вычислить."));
    storeArea(panel, std::fabs(sides * sine) / 2);
}

} // namespace

void angleTriangleFromBoxes(Panel &panel)
{
    readBox(panel, Box::SideA);
    readBox(panel, Box::SideB);
    readBox(panel, Box::AngleDegrees);
    readBox(panel, Box::AngleMinutes);
    storeAngleAndArea(panel);
    showResult(panel, Caption);
}

void angleTriangleFromPrompts(Panel &panel)
{
    askMeasure(panel, &WorkingValues::a, u"введите сторону  треугольника ");
    askMeasure(panel, &WorkingValues::b, u"введите вторую сторону треугольника ");
    askMeasure(panel, &WorkingValues::degrees, u"введите градусную меру угла между этими  сторонами треугольника ");
    askMeasure(panel, &WorkingValues::minutes, u"введите минуты ");
    storeAngleAndArea(panel);
    setCaption(panel, Caption);
    writeBack(panel, Box::SideA);
    writeBack(panel, Box::SideB);
    writeBack(panel, Box::AngleDegrees);
    writeBack(panel, Box::AngleMinutes);
    setResult(panel);
}
