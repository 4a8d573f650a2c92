// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/panel.h"

// The triangle from two sides and the angle between them, given in degrees and minutes.
void angleTriangleFromBoxes(Panel &panel);
void angleTriangleFromPrompts(Panel &panel);
