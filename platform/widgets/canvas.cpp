// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/canvas.h"

#include "platform/look/colours.h"
#include "platform/look/twips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

// Drawings are painted once onto a transparent image, and a repaint copies that image over the
// background picture without replaying them. Drawing calls go through drawMark, which has
// ensureMarksLayer reuse or make the layer, paints on it and asks for a repaint. Colours are
// fitted to the palette at the moment of drawing, so a palette change clears the layer. A left
// press and release within the canvas emits clicked.
Canvas::Canvas(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
}

void Canvas::ensureMarksLayer()
{
    // The layer is sized in device pixels: a 200 by 100 canvas at ratio 1.5 needs 300 by 150. A
    // new ratio alone also replaces it, and the marks on the old one are lost.
    const qreal ratio = devicePixelRatioF();
    const QSize deviceSize = (QSizeF(size()) * ratio).toSize();
    if (m_marks.size() == deviceSize && m_marks.devicePixelRatio() == ratio)
        return;
    m_marks = QImage(deviceSize, QImage::Format_ARGB32_Premultiplied);
    m_marks.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised pixels, which would show as garbage without this.
    m_marks.fill(Qt::transparent);
}

QColor Canvas::shown(QColor design) const
{
    return designColourOn(palette().color(backgroundRole()), design);
}

template <typename Draw> void Canvas::drawMark(Draw draw)
{
    ensureMarksLayer();
    {
        QPainter painter(&m_marks);
        painter.setRenderHint(QPainter::Antialiasing, false);
        draw(painter);
    }
    update();
}

void Canvas::drawLine(QPointF fromTwips, QPointF toTwips, QColor colour)
{
    drawMark([&](QPainter &painter) {
        painter.setPen(QPen(shown(colour), 1));
        painter.drawLine(twipsPoint(fromTwips.x(), fromTwips.y()), twipsPoint(toTwips.x(), toTwips.y()));
    });
}

void Canvas::drawBox(QPointF cornerTwips, QPointF oppositeTwips, QColor colour)
{
    drawMark([&](QPainter &painter) {
        const QPointF a = twipsPoint(cornerTwips.x(), cornerTwips.y());
        const QPointF b = twipsPoint(oppositeTwips.x(), oppositeTwips.y());
        painter.setPen(QPen(shown(colour), 1));
        if (a.x() == b.x() || a.y() == b.y()) {
            // A box with no height or width has no interior: it is the segment itself.
            painter.drawLine(a, b);
            return;
        }
        painter.setBrush(m_fillStyle == FillStyle::Solid ? QBrush(shown(m_fillColour)) : QBrush(Qt::NoBrush));
        painter.drawRect(QRectF(a, b).normalized());
    });
}

void Canvas::drawCircle(QPointF centreTwips, double radiusTwips, QColor colour)
{
    const double radius = std::fabs(twipsToPixels(radiusTwips));
    // Written as a negation so that NaN is refused together with zero; a negative radius has
    // already been made positive.
    if (!(radius > 0.0) || !std::isfinite(radius))
        return;
    const QPointF centre = twipsPoint(centreTwips.x(), centreTwips.y());
    const QRectF area = rect();
    // The painter is handed only what can show: a circle far beyond the window is either
    // wholly outside it or covers it, and neither needs a huge ellipse.
    const double nearestX = std::clamp(centre.x(), area.left(), area.right());
    const double nearestY = std::clamp(centre.y(), area.top(), area.bottom());
    // The extra pixel leaves room for the outline, which reaches half a pen width past the radius.
    if (std::hypot(centre.x() - nearestX, centre.y() - nearestY) > radius + 1.0)
        return;
    double farthest = 0.0;
    for (const QPointF corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        farthest = std::max(farthest, std::hypot(centre.x() - corner.x(), centre.y() - corner.y()));
    drawMark([&](QPainter &painter) {
        // Here the outline lies beyond every corner, so only the fill can show. With the centre in
        // the middle of a 200 by 100 canvas, the farthest corner is about 111.8 pixels away, and a
        // radius of 1710 twips, 114 pixels, takes this branch.
        if (radius > farthest + 2.0) {
            if (m_fillStyle == FillStyle::Solid)
                painter.fillRect(area, shown(m_fillColour));
            return;
        }
        painter.setPen(QPen(shown(colour), 1));
        painter.setBrush(m_fillStyle == FillStyle::Solid ? QBrush(shown(m_fillColour)) : QBrush(Qt::NoBrush));
        painter.drawEllipse(centre, radius, radius);
    });
}

void Canvas::setPicture(const QImage &picture)
{
    m_picture = picture;
    eraseMarks();
}

void Canvas::eraseMarks()
{
    if (!m_marks.isNull())
        m_marks.fill(Qt::transparent);
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawImage(QPointF(0, 0), m_picture);
    if (!m_marks.isNull())
        painter.drawImage(QPointF(0, 0), m_marks);
}

void Canvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The next drawing makes a layer of the new size; until then paintEvent skips the null image.
    m_marks = QImage();
}

void Canvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Shown again by the system (restored from minimised): the window repaints without marks.
    if (event->spontaneous())
        eraseMarks();
}

void Canvas::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Marks drawn for the old colours might not stand out from the new ones.
    if (event->type() == QEvent::PaletteChange)
        eraseMarks();
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    // Every press sets this anew, so pressing another button while the left one is held cancels
    // the click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}
