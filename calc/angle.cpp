// SPDX-License-Identifier: GPL-3.0-or-later
#include "angle.h"

#include "steps.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14;
constexpr QStringView Caption = u"площадь треугольника по углу  равна S=1/2absin(x)";

// The angle in radians is stored rounded and the sine taken from that single; the sine
// itself stays a double. The area is never negative, whatever the angle.
void storeAngleAndArea(Panel &panel)
{
    WorkingValues &v = panel.values;
    storeSingle(v.x, (double(v.minutes) / 60 + double(v.degrees)) * Pi / 180,
                QStringLiteral("Угол слишком велик: площадь нельзя вычислить."));
    const double sine = std::sin(double(v.x));
    storeArea(panel, std::fabs(double(v.b) * double(v.a) * sine) / 2);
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
