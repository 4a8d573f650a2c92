// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QStringView>

class Canvas;
class Dialogs;
class QLabel;
class QLineEdit;
class ShapeMarker;
class QWidget;

// The eight working values of the main window, each a single, 0 when the window is made.
struct WorkingValues {
    float a = 0;       // side a, a base, the first diagonal, the radius
    float b = 0;       // side b, the second base, the second diagonal
    float h = 0;       // the height; the third side for Heron's formula
    float x = 0;       // the angle between two sides, in radians
    float degrees = 0; // the angle's degrees
    float minutes = 0; // the angle's minutes
    float S = 0;       // the area just computed
    float p = 0;       // the semi-perimeter for Heron's formula
};

// The formula caption as the window opens with it, and as a failed calculation leaves it.
constexpr QStringView CaptionAtStart = u"  ";

// What a calculator reads and writes of the main window. The window binds each member to its
// control by the control's object name (MainWindow's constructor), and its wiring table says
// which control runs which calculator.
struct Panel {
    QWidget *window = nullptr;
    QLineEdit *sideA = nullptr;
    QLineEdit *sideB = nullptr;
    QLineEdit *height = nullptr;
    QLineEdit *angleDegrees = nullptr;
    QLineEdit *angleMinutes = nullptr;
    QLineEdit *result = nullptr; // the area
    QLabel *formula = nullptr;   // the formula caption
    ShapeMarker *marker = nullptr;
    Canvas *canvas = nullptr;
    Dialogs *dialogs = nullptr;
    WorkingValues values;
};
