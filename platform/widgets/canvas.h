// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QWidget>

// The client area of a window: its background, an optional background picture, and the
// marks that drawings leave. Marks are not kept: they live on a layer of their own that a
// resize, a restore from minimised or a new picture clears, and nothing redraws them.
// Child controls always lie above the marks. Coordinates are twips. Colours are the design's,
// picked for a light window: on a dark one each is drawn as the nearest colour that stands
// out from the window's colour (designColourOn), and a change of the desktop's colours, which
// repaints the window, clears the marks as every repaint by the system does.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    enum class FillStyle { Solid = 0, Transparent = 1 };

    explicit Canvas(QWidget *parent = nullptr);

    void setFillStyle(FillStyle style) { m_fillStyle = style; }
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillColour(QColor colour) { m_fillColour = colour; }
    QColor fillColour() const { return m_fillColour; }

    // A plain segment from one point to the other, one pixel wide.
    void drawLine(QPointF fromTwips, QPointF toTwips, QColor colour);
    // A box with these opposite corners, its interior filled when the fill style is solid.
    void drawBox(QPointF cornerTwips, QPointF oppositeTwips, QColor colour);
    // A full circle, its interior filled when the fill style is solid.
    void drawCircle(QPointF centreTwips, double radiusTwips, QColor colour);

    // The background picture at the top left, at its own size; a null image: none.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }

    // Forgets every mark, as a repaint by the system does.
    void eraseMarks();
    // What the marks layer holds, in device pixels (transparent where nothing was drawn).
    const QImage &marks() const { return m_marks; }

Q_SIGNALS:
    // A press and release on the canvas itself, not on a control that takes clicks.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A colour of the design as it is drawn on this window's background.
    QColor shown(QColor design) const;
    void ensureMarksLayer();
    template <typename Draw> void drawMark(Draw draw);

    QImage m_picture;
    QImage m_marks;
    FillStyle m_fillStyle = FillStyle::Transparent;
    QColor m_fillColour = Qt::black;
    bool m_pressed = false;
};
