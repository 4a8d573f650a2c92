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

// What a calculator reads and writes of the main window.
struct Panel {
    QWidget *window = nullptr;
    QLineEdit *txtSt1 = nullptr;
    QLineEdit *txtSt2 = nullptr;
    QLineEdit *txtSt3 = nullptr;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *txtRes = nullptr;
    QLabel *Label5 = nullptr;
    ShapeMarker *Shape1 = nullptr;
    Canvas *canvas = nullptr;
    Dialogs *dialogs = nullptr;
    WorkingValues values;
};
