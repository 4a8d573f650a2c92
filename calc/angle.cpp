// SPDX-License-Identifier: GPL-3.0-or-later
#include "angle.h"

#include "schoolpi.h"
#include "steps.h"

#include <cmath>

namespace {

constexpr QStringView Caption = u"площадь треугольника по углу  равна S=1/2absin(x)";

// Each step is checked against the single range: the angle in degrees, the angle in
// radians as it is stored, the product of the sides and the area as it is stored. The
// sine is taken from the stored single and itself stays a double. The area is never
// negative, whatever the angle.
void storeAngleAndArea(Panel &panel)
{
    WorkingValues &v = panel.values;
    const QString angleTooLarge = QStringLiteral("Угол слишком велик: площадь нельзя вычислить.");
    const double angle = double(v.minutes) / 60 + double(v.degrees);
    checkSingleRange(angle, angleTooLarge);
    storeSingle(v.x, angle * SchoolPi / 180, angleTooLarge);
    const double sine = std::sin(double(v.x));
    const double sides = double(v.b) * double(v.a);
    checkSingleRange(sides, QStringLiteral("Стороны треугольника слишком велики: площадь нельзя вычислить."));
    storeArea(panel, std::fabs(sides * sine) / 2);
}

} // namespace

void angleTriangleFromBoxes(Panel &panel)
{
    readBox(panel, Box::txtSt1);
    readBox(panel, Box::txtSt2);
    readBox(panel, Box::Text1);
    readBox(panel, Box::Text2);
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
    writeBack(panel, Box::txtSt1);
    writeBack(panel, Box::txtSt2);
    writeBack(panel, Box::Text1);
    writeBack(panel, Box::Text2);
    setResult(panel);
}
