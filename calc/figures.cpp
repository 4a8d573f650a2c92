// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/figures.h"

#include "calc/schoolpi.h"
#include "calc/steps.h"
#include "sketch/marker.h"
#include "sketch/sketches.h"

namespace {

// Each area in double from the singles, in this order of operations.

double rectangleArea(const WorkingValues &v)
{
    // Widening each single before multiplying keeps the product exact and in range: even 3e38
    // times 3e38 is about 9e76, which a double holds but a single does not.
    return double(v.b) * double(v.a);
}

double parallelogramArea(const WorkingValues &v)
{
    return double(v.a) * double(v.h);
}

double trapezoidArea(const WorkingValues &v)
{
    // The bases are added as doubles, since two singles near the top of their range can sum past
    // it. With a = 3, b = 5 and h = 4 this gives 8 * 4 / 2 = 16.
    return ((double(v.a) + double(v.b)) * double(v.h)) / 2;
}

// Here a and b hold the two diagonals, not sides: 6 and 8 give 48 / 2 = 24.
double rhombusArea(const WorkingValues &v)
{
    return (double(v.b) * double(v.a)) / 2;
}

double triangleArea(const WorkingValues &v)
{
    return (double(v.a) * double(v.h)) / 2;
}

double circleArea(const WorkingValues &v)
{
    // The radius is in a. Multiplying by SchoolPi between the two radii fixes where rounding
    // happens; squaring first could change the last bits. With SchoolPi at 3.14, a radius of 2
    // gives 6.28 * 2 = 12.56.
    return (double(v.a) * SchoolPi) * double(v.a);
}

// The panel's trapezoid shows its top edge near-black, the sketches button blue.
constexpr std::uint32_t NearBlack = 0x000004;

} // namespace

void rectangleFromBoxes(Panel &panel)
{
    // The marker changes before any box is read, so it stays changed even if a later step stops
    // the calculator.
    applyMarker(*panel.marker, marker::CrossHatchedSquare);
    readBox(panel, Box::SideA);
    readBox(panel, Box::SideB);
    storeArea(panel, rectangleArea(panel.values));
    showResult(panel, u"площадь прямоугольника равна     S=ab ");
}

void rectangleFromPrompts(Panel &panel)
{
    askMeasure(panel, &WorkingValues::a, u"введите сторону  прямоугольника ");
    askMeasure(panel, &WorkingValues::b, u"введите вторую сторону прямоугольника ");
    // The area is stored before the caption and boxes are touched, so an ArithmeticFailure thrown
    // at this step leaves both as they were.
    storeArea(panel, rectangleArea(panel.values));
    setCaption(panel, u"площадь прямоугольника равна           S=ab ");
    writeBack(panel, Box::SideA);
    writeBack(panel, Box::SideB);
    setResult(panel);
}

void parallelogramFromBoxes(Panel &panel)
{
    applyMarker(*panel.marker, marker::Hidden);
    drawParallelogramSketch(*panel.canvas);
    readBox(panel, Box::SideA);
    readBox(panel, Box::Height);
    storeArea(panel, parallelogramArea(panel.values));
    showResult(panel, u"площадь параллелограмма равна       S=ah ");
}

void parallelogramFromPrompts(Panel &panel)
{
    askMeasure(panel, &WorkingValues::a, u"введите сторону  параллелограмма ");
    askMeasure(panel, &WorkingValues::h, u"введите высоту к этой стороне параллелограмма  ");
    // As with the rectangle, the boxes are written only once the area has been stored.
    storeArea(panel, parallelogramArea(panel.values));
    setCaption(panel, u"площадь параллелограмма равна            S=ah ");
    writeBack(panel, Box::SideA);
    writeBack(panel, Box::Height);
    setResult(panel);
}

void trapezoidFromBoxes(Panel &panel)
{
    applyMarker(*panel.marker, marker::Hidden);
    drawTrapezoidSketch(*panel.canvas, NearBlack);
    readBox(panel, Box::SideA);
    readBox(panel, Box::SideB);
    readBox(panel, Box::Height);
    storeArea(panel, trapezoidArea(panel.values));
    showResult(panel, u"площадь трапеции равна              S= (a+b)*h/2 ");
}

void trapezoidFromPrompts(Panel &panel)
{
    askMeasure(panel, &WorkingValues::a, u"введите основание  трапеции ");
    askMeasure(panel, &WorkingValues::b, u"введите второе основание трапеции ");
    askMeasure(panel, &WorkingValues::h, u"введите высоту  трапеции ");
    // Unlike the rectangle and parallelogram, the measures go back to their boxes before the area
    // is computed, so they are already there if storing it fails.
    writeBack(panel, Box::SideA);
    writeBack(panel, Box::SideB);
    writeBack(panel, Box::Height);
    storeArea(panel, trapezoidArea(panel.values));
    showResult(panel, u"площадь трапеции равна                S= (a+b)*h/2 ");
}

void rhombus(Panel &panel)
{
    // The diagonals borrow the fields of sides a and b, replacing what those held, and are not
    // written back to the side boxes.
    askMeasure(panel, &WorkingValues::a, u"введите диагональ d1");
    askMeasure(panel, &WorkingValues::b, u"введите диагональ d2");
    storeArea(panel, rhombusArea(panel.values));
    showResult(panel, u"площадь ромба равна                   S= d1*d2/2 ");
}

void triangleFromBoxes(Panel &panel)
{
    drawTriangleSketch(*panel.canvas);
    applyMarker(*panel.marker, marker::Hidden);
    readBox(panel, Box::SideA);
    readBox(panel, Box::Height);
    storeArea(panel, triangleArea(panel.values));
    showResult(panel, u"площадь треугольника  равна     S= a*h/2 ");
}

void triangleFromPrompts(Panel &panel)
{
    askMeasure(panel, &WorkingValues::a, u"введите сторону  треугольника ");
    askMeasure(panel, &WorkingValues::h, u"введите высоту к этой стороне треугольника ");
    // Both answers must be in before the first box is written; the area follows, as for the
    // trapezoid.
    writeBack(panel, Box::SideA);
    writeBack(panel, Box::Height);
    storeArea(panel, triangleArea(panel.values));
    showResult(panel, u"площадь треугольника  равна           S= a*h/2 ");
}

void circleWithMarker(Panel &panel)
{
    applyMarker(*panel.marker, marker::HatchedOval);
    // The radius takes the place of side a in the working values, and no box is updated with it.
    askMeasure(panel, &WorkingValues::a, u"введите радиус r ");
    storeArea(panel, circleArea(panel.values));
    showResult(panel, u"площадь круга равна    S=Пr*r");
}

void circleWithDisc(Panel &panel)
{
    applyMarker(*panel.marker, marker::SolidOval);
    askMeasure(panel, &WorkingValues::a, u"введите радиус r ");
    storeArea(panel, circleArea(panel.values));
    showResult(panel, u"площадь круга равна          S=Пr*r");
    // The sketch needs the radius, so it can only follow the prompt; coming last, it is drawn only
    // when the area was stored and shown without a failure.
    drawCircleSketch(*panel.canvas, panel.values.a);
}
