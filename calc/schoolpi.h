// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The value of π that school arithmetic uses, and that the circle's area and the angle's
// conversion to radians both take, so that a pupil's hand calculation gives the same digits.
constexpr double SchoolPi = 3.14;
