// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

// A straight line that stays on its window through every repaint, unlike a drawing.
// It takes no clicks: they reach the window beneath.
class LineControl : public QWidget
{
    Q_OBJECT
public:
    // End points in twips of the parent's client area.
    LineControl(QPointF fromTwips, QPointF toTwips, QColor colour, int widthPixels, QWidget *parent);

    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointF m_from;
    QPointF m_to;
    QColor m_colour;
    int m_width;
};
