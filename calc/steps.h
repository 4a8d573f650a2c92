// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calc/panel.h"

#include <QString>
#include <QStringView>

// The steps every calculator is made of. Measures are read as doubles and held as singles;
// an expression is evaluated in double from the singles and rounded once, when it is
// stored. Each store checks that the value fits a single and throws ArithmeticFailure
// otherwise, with the working value left as it was.

// The entry boxes, each paired with one working value.
enum class Box { SideA, SideB, Height, AngleDegrees, AngleMinutes };

// Throws with message when value, rounded to a single, is not finite: an intermediate
// result that the single range cannot hold stops the calculator as a store would.
void checkSingleRange(double value, const QString &message);
// Rounds value to the nearest single and stores it; throws with message when the single
// is not finite.
void storeSingle(float &target, double value, const QString &message);

// The box's text, read as a number, into its paired working value.
void readBox(Panel &panel, Box box);
// The answer to the prompt (empty when cancelled, that is 0) into the working value.
void askMeasure(Panel &panel, float WorkingValues::*value, QStringView prompt);
// The text of the paired working value becomes the box's whole content.
void writeBack(Panel &panel, Box box);

// The area into S.
void storeArea(Panel &panel, double area);

void setCaption(Panel &panel, QStringView caption);
// The result box shows S.
void setResult(Panel &panel);
// The caption, then the result.
void showResult(Panel &panel, QStringView caption);

using Calculator = void (*)(Panel &);
// Runs a calculator as the handler of its control: a failure stops it, and a warning box
// says what went wrong. The result box is emptied and the formula caption goes back to
// its start text, so no earlier area stands beside the measures that failed.
void runCalculator(Panel &panel, Calculator calculator);
