// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "panel.h"

// The calculators of the six simple figures: one from the window's boxes or behind its
// option button, one from prompts behind the menu item.
void rectangleFromBoxes(Panel &panel);       // Option1
void rectangleFromPrompts(Panel &panel);     // PR1
void parallelogramFromBoxes(Panel &panel);   // Option2
void parallelogramFromPrompts(Panel &panel); // PR2
void trapezoidFromBoxes(Panel &panel);       // Option3
void trapezoidFromPrompts(Panel &panel);     // TR1
void rhombus(Panel &panel);                  // Option4 and RB
void triangleFromBoxes(Panel &panel);        // Option5
void triangleFromPrompts(Panel &panel);      // TR2
void circleWithMarker(Panel &panel);         // Option7
void circleWithDisc(Panel &panel);           // KR
