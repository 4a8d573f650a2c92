// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class Canvas;
class ShapeMarker;

// The fixed line sketches, drawn straight onto the window's surface. They never depend
// on the measures; colours are 0x00BBGGRR.
void drawParallelogramSketch(Canvas &canvas);
void drawTrapezoidSketch(Canvas &canvas, std::uint32_t topEdgeColour);
void drawTriangleSketch(Canvas &canvas);

// A disc for the circle of radius r, r × 130 twips, at a fixed place. From the first one
// on, the window fills what it draws.
void drawCircleSketch(Canvas &canvas, float r);

// The sketches button: the marker shown solid, then all three line sketches.
void showAllSketches(Canvas &canvas, ShapeMarker &marker);
