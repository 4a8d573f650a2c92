// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A shape control: a rectangle, a centred square or an inscribed oval, its border drawn
// inside its box, its interior filled in a pattern whose gaps let the window show through.
// It takes no clicks: they reach the window beneath. Its fill colour is the design's: on a
// dark window it is drawn as the nearest colour that stands out from it (designColourOn).
class ShapeMarker : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Rectangle = 0, Square = 1, Oval = 2 };
    enum class FillStyle {
        Solid = 0,
        Transparent = 1,
        HorizontalLines = 2,
        VerticalLines = 3,
        UpwardDiagonal = 4,
        DownwardDiagonal = 5,
        Cross = 6,
        DiagonalCross = 7,
    };

    explicit ShapeMarker(QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QColor fillColour() const { return m_fillColour; }
    void setFillColour(QColor colour);
    // Kept, but never shown: the back style is transparent.
    QColor backColour() const { return m_backColour; }
    void setBackColour(QColor colour);
    FillStyle fillStyle() const { return m_fillStyle; }
    void setFillStyle(FillStyle style);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int pixels);
    // An invalid colour: the default border colour, the palette's window text.
    void setBorderColour(QColor colour);

    // The outline of the shape within the widget, in its own coordinates.
    QRectF shapeRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind = Kind::Rectangle;
    QColor m_fillColour = Qt::black;
    QColor m_backColour = Qt::white;
    QColor m_borderColour;
    FillStyle m_fillStyle = FillStyle::Transparent;
    int m_borderWidth = 1;
};
