// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/gdinumbers.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QString>
#include <QTransform>

#include <variant>

namespace metafile {

// The drawing objects a metafile creates, as it described them: sizes stay in logical
// units and are scaled when they are used, since the mapping may change in between.
struct Pen {
    enum Style { Solid, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame };
    Style style = Solid;
    double width = 0; // 0: one device pixel, whatever the mapping
    QColor colour = Qt::black;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

struct Brush {
    // Monochrome: a pattern of black and white pixels, which paint in the text colour and the
    // background colour in force when the brush fills, as a monochrome bitmap's 0 and 1 bits do.
    enum Style { Solid, Null, Hatched, Pattern, Monochrome };
    Style style = Solid;
    QColor colour = Qt::white;
    int hatch = 0;
    QImage pattern;
};

struct Font {
    double height = 0; // < 0: the height of the characters; > 0: of the character cell
    double width = 0;
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = gdi::DEFAULT_CHARSET; // the system's own
    QString face;
};

// Palettes and regions take a slot in the object table but draw nothing here.
struct Placeholder {
};

// What an object slot holds; an empty slot is free.
using GdiObject = std::variant<std::monostate, Pen, Brush, Font, Placeholder>;

// The drawing state that SaveDC keeps and RestoreDC brings back. The selected objects are
// held by value: deleting an object from the table leaves the copy selected here intact.
struct DeviceContext {
    Pen pen;
    Brush brush;
    Font font;
    bool hasFont = false;

    QColor textColour = Qt::black;
    QColor backColour = Qt::white;
    bool opaqueBackground = true;
    unsigned textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int rop2 = gdi::R2_COPYPEN;
    int mapMode = gdi::MM_TEXT;
    bool arcClockwise = false;

    QPointF windowOrg;
    QPointF windowExt{1, 1};
    QPointF viewportOrg;
    QPointF viewportExt{1, 1};
    bool windowExtSet = false;
    bool viewportExtSet = false;
    QTransform world;

    QPointF current; // logical units
    bool hasClip = false;
    QRegion clip; // picture pixels
};

} // namespace metafile
