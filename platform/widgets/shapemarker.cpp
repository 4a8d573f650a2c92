// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/shapemarker.h"

#include "platform/look/colours.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

// Draws a rectangle, square or oval from a handful of stored properties. Setters that affect the
// look store their value and request a repaint; paintEvent then takes the outline from shapeRect,
// fills it with the chosen pattern and strokes the border over the fill. Palette colours are
// looked up during painting, so they are current at each repaint.
ShapeMarker::ShapeMarker(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeMarker::setKind(Kind kind)
{
    m_kind = kind;
    update();
}

void ShapeMarker::setFillColour(QColor colour)
{
    m_fillColour = colour;
    update();
}

void ShapeMarker::setBackColour(QColor colour)
{
    // No repaint is requested, as paintEvent does not read this colour.
    m_backColour = colour;
}

void ShapeMarker::setFillStyle(FillStyle style)
{
    m_fillStyle = style;
    update();
}

void ShapeMarker::setBorderWidth(int pixels)
{
    // A negative width becomes 0, which paintEvent takes as no border.
    m_borderWidth = std::max(0, pixels);
    update();
}

void ShapeMarker::setBorderColour(QColor colour)
{
    m_borderColour = colour;
    update();
}

// A square takes the shorter side and is centred: in a 30 by 20 widget it is 20 by 20, starting at
// x 5. The other kinds use the whole box.
QRectF ShapeMarker::shapeRect() const
{
    const QRectF box = rect();
    if (m_kind != Kind::Square)
        return box;
    const qreal side = std::min(box.width(), box.height());
    QRectF square(0, 0, side, side);
    square.moveCenter(box.center());
    return square;
}

namespace {

Qt::BrushStyle brushStyle(ShapeMarker::FillStyle style)
{
    switch (style) {
    case ShapeMarker::FillStyle::Solid: return Qt::SolidPattern;
    case ShapeMarker::FillStyle::Transparent: return Qt::NoBrush;
    case ShapeMarker::FillStyle::HorizontalLines: return Qt::HorPattern;
    case ShapeMarker::FillStyle::VerticalLines: return Qt::VerPattern;
    case ShapeMarker::FillStyle::UpwardDiagonal: return Qt::BDiagPattern;
    case ShapeMarker::FillStyle::DownwardDiagonal: return Qt::FDiagPattern;
    case ShapeMarker::FillStyle::Cross: return Qt::CrossPattern;
    case ShapeMarker::FillStyle::DiagonalCross: return Qt::DiagCrossPattern;
    }
    // Reached only by a value outside the enum, which leaves the shape unfilled.
    return Qt::NoBrush;
}

} // namespace

void ShapeMarker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF outline = shapeRect();
    QPainterPath path;
    if (m_kind == Kind::Oval)
        path.addEllipse(outline);
    else
        path.addRect(outline);

    // The back style is transparent: between the pattern's lines the window shows.
    painter.setBackgroundMode(Qt::TransparentMode);
    // The fill colour is the design's, drawn to stand out from the window behind the marker.
    const QColor fill = designColourOn(palette().color(QPalette::Window), m_fillColour);
    painter.fillPath(path, QBrush(fill, brushStyle(m_fillStyle)));

    // Zero has to be skipped here, because a QPen of width 0 still draws a line one pixel wide.
    if (m_borderWidth > 0) {
        // The border lies inside the box: its outer edge is the box's edge.
        const qreal inset = m_borderWidth / 2.0;
        // The pen straddles its path, hence the shift by half its width: a border of 4 in a 40 by
        // 30 box is stroked along a 36 by 26 outline starting at 2, 2, and so covers 0 to 4.
        const QRectF inner = outline.adjusted(inset, inset, -inset, -inset);
        const QColor border = m_borderColour.isValid() ? m_borderColour : palette().color(QPalette::WindowText);
        painter.setPen(QPen(border, m_borderWidth));
        painter.setBrush(Qt::NoBrush);
        if (m_kind == Kind::Oval) {
            painter.drawEllipse(inner);
        } else {
            painter.drawRect(inner);
        }
    }
}
