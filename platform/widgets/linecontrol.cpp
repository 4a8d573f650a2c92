// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/linecontrol.h"

#include "platform/look/twips.h"

#include <QPainter>

LineControl::LineControl(QPointF fromTwips, QPointF toTwips, QColor colour, int widthPixels, QWidget *parent)
    : QWidget(parent)
    , m_colour(colour)
    , m_width(widthPixels)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPointF from = twipsPoint(fromTwips.x(), fromTwips.y());
    const QPointF to = twipsPoint(toTwips.x(), toTwips.y());
    const QRect box = QRectF(from, to).normalized().toAlignedRect().adjusted(0, 0, m_width, m_width);
    setGeometry(box);
    m_from = from - box.topLeft();
    m_to = to - box.topLeft();
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QPen pen(m_colour, m_width);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    // A wide pen straddles its line; shift it so the line starts on the given row and column.
    painter.translate((m_width - 1) / 2.0, (m_width - 1) / 2.0);
    painter.drawLine(m_from, m_to);
}
