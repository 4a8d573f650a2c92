// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/steps.h"

#include "calc/arithmeticfailure.h"
#include "platform/dialogs.h"
#include "platform/numbertext.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// Moves numbers between the window's controls and the working values, narrowing each double to a
// single on the way in. Text from a box or a prompt passes through readNumber and storeSingle into
// a working value; writeBack and setResult turn a value into text again. A store that throws
// unwinds the calculator up to runCalculator, so the steps completed before it keep their effect
// on the values and the boxes.
struct BoxPair {
    QLineEdit *Panel::*box;
    float WorkingValues::*value;
};

BoxPair pairOf(Box box)
{
    switch (box) {
    case Box::SideA: return {&Panel::sideA, &WorkingValues::a};
    case Box::SideB: return {&Panel::sideB, &WorkingValues::b};
    case Box::Height: return {&Panel::height, &WorkingValues::h};
    case Box::AngleDegrees: return {&Panel::angleDegrees, &WorkingValues::degrees};
    case Box::AngleMinutes: return {&Panel::angleMinutes, &WorkingValues::minutes};
    }
    // The switch has no default, and running past it is undefined behaviour: a new Box needs its
    // own case here.
    Q_UNREACHABLE();
}

// A working value as the window shows it, with the locale's decimal point.
QString valueText(float value)
{
    return numberToText(value, decimalPoint());
}

// What a pupil typed, read with the decimal point that the window writes too.
double readNumber(QStringView text)
{
    return textToNumber(text, decimalPoint());
}

} // namespace

void checkSingleRange(double value, const QString &message)
{
    // The cast comes before the test because 1e39 is finite as a double but infinite as a single,
    // whose largest value is about 3.4e38. NaN fails too.
    if (!std::isfinite(float(value)))
        throw ArithmeticFailure(message);
}

void storeSingle(float &target, double value, const QString &message)
{
    checkSingleRange(value, message);
    target = float(value);
}

void readBox(Panel &panel, Box box)
{
    const auto [boxMember, valueMember] = pairOf(box);
    QLineEdit *edit = panel.*boxMember;
    // The box is named as a screen reader names it, the way its label reads.
    storeSingle(panel.values.*valueMember, readNumber(edit->text()),
                QStringLiteral("Число в поле «%1» слишком велико.").arg(edit->accessibleName()));
}

void askMeasure(Panel &panel, float WorkingValues::*value, QStringView prompt)
{
    const QString answer = panel.dialogs->prompt(panel.window, prompt.toString());
    storeSingle(
        panel.values.*value, readNumber(answer),
        QStringLiteral("Число, введённое в ответ на вопрос «%1», слишком велико.").arg(prompt.trimmed().toString()));
}

void writeBack(Panel &panel, Box box)
{
    const auto [boxMember, valueMember] = pairOf(box);
    (panel.*boxMember)->setText(valueText(panel.values.*valueMember));
}

void storeArea(Panel &panel, double area)
{
    storeSingle(panel.values.S, area, QStringLiteral("Площадь слишком велика: её нельзя вычислить."));
}

void setCaption(Panel &panel, QStringView caption)
{
    panel.formula->setText(caption.toString());
}

// S is shown as it stands, so storeArea has to run first.
void setResult(Panel &panel)
{
    panel.result->setText(valueText(panel.values.S));
}

void showResult(Panel &panel, QStringView caption)
{
    setCaption(panel, caption);
    setResult(panel);
}

void runCalculator(Panel &panel, Calculator calculator)
{
    try {
        calculator(panel);
    } catch (const ArithmeticFailure &failure) {
        // Only the display is reset: S and the measures already stored stay in panel.values.
        panel.result->clear();
        setCaption(panel, CaptionAtStart);
        panel.dialogs->warning(panel.window, failure.message());
    }
}
