// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/panel.h"

// The triangle from its three sides by Heron's formula, after one-shot checks of the
// triangle inequality that ask once for a corrected side. The third side is held in h.
void heronFromBoxes(Panel &panel);   // a and b from the boxes, the third side asked
void heronFromPrompts(Panel &panel); // all three sides asked
