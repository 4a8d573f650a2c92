// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/sketches.h"

#include "platform/look/colours.h"
#include "platform/widgets/canvas.h"
#include "sketch/marker.h"

#include <span>

namespace {

constexpr std::uint32_t Red = 0x0000FF;
constexpr std::uint32_t Blue = 0xFF0000;
constexpr std::uint32_t Green = 0x00FF00;

// A box with both corners on one row shows as the segment between them.
enum class Form { Plain, Box };

struct Segment {
    QPointF from;
    QPointF to;
    Form form;
    std::uint32_t colour;
};

constexpr Segment Parallelogram[] = {
    {{840, 4680}, {2640, 4680}, Form::Box, Red},    // top
    {{2640, 4680}, {2040, 5400}, Form::Plain, Red}, // right side
    {{240, 5400}, {2040, 5400}, Form::Box, Red},    // bottom
    {{240, 5400}, {840, 4680}, Form::Plain, Red},   // left side
};

// The top edge, the shorter base, is drawn in the caller's colour.
constexpr Segment Trapezoid[] = {
    {{8280, 1680}, {9480, 1680}, Form::Box, Blue},    // top
    {{9480, 1680}, {10200, 2640}, Form::Plain, Blue}, // right leg
    {{7680, 2640}, {10200, 2640}, Form::Box, Blue},   // bottom, the longer base
    {{8280, 1680}, {7680, 2640}, Form::Plain, Blue},  // left leg
};

constexpr Segment Triangle[] = {
    {{9120, 3000}, {10200, 4080}, Form::Plain, Green}, // right side
    {{9120, 3000}, {7920, 4080}, Form::Plain, Green},  // left side
    {{10200, 4080}, {7920, 4080}, Form::Box, Green},   // base
};

constexpr QPointF CircleCentre{1840, 6800};

void draw(Canvas &canvas, const Segment &segment)
{
    const QColor colour = bgrColour(segment.colour);
    if (segment.form == Form::Box)
        canvas.drawBox(segment.from, segment.to, colour);
    else
        canvas.drawLine(segment.from, segment.to, colour);
}

void draw(Canvas &canvas, std::span<const Segment> sketch)
{
    for (const Segment &segment : sketch)
        draw(canvas, segment);
}

} // namespace

void drawParallelogramSketch(Canvas &canvas)
{
    draw(canvas, Parallelogram);
}

void drawTrapezoidSketch(Canvas &canvas, std::uint32_t topEdgeColour)
{
    Segment top = Trapezoid[0];
    top.colour = topEdgeColour;
    draw(canvas, top);
    draw(canvas, std::span(Trapezoid).subspan(1));
}

void drawTriangleSketch(Canvas &canvas)
{
    draw(canvas, Triangle);
}

void drawCircleSketch(Canvas &canvas, float r)
{
    canvas.setFillStyle(Canvas::FillStyle::Solid);
    // The radius is held as a single, like every length the window draws with. The canvas
    // draws a negative radius as its absolute value, nothing for 0, and clamps a huge one;
    // the interior takes the window's fill colour.
    const float radiusTwips = float(double(r) * 130.0);
    canvas.drawCircle(CircleCentre, radiusTwips, bgrColour(Red));
}

void showAllSketches(Canvas &canvas, ShapeMarker &marker)
{
    applyMarker(marker, marker::ShownSolid);
    drawParallelogramSketch(canvas);
    drawTrapezoidSketch(canvas, Blue);
    drawTriangleSketch(canvas);
}
