// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/panel.h"

// The calculators of the six simple figures: one from the window's boxes or behind its
// option button, one from prompts behind the menu item.
void rectangleFromBoxes(Panel &panel);
void rectangleFromPrompts(Panel &panel);
void parallelogramFromBoxes(Panel &panel);
void parallelogramFromPrompts(Panel &panel);
void trapezoidFromBoxes(Panel &panel);
void trapezoidFromPrompts(Panel &panel);
void rhombus(Panel &panel);
void triangleFromBoxes(Panel &panel);
void triangleFromPrompts(Panel &panel);
void circleWithMarker(Panel &panel);
void circleWithDisc(Panel &panel);
