// SPDX-License-Identifier: GPL-3.0-or-later
#include "wrappingradiobutton.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

// Paints a radio button in two parts: the style draws the indicator, and the painter wraps the
// caption in the room to its right. Both parts and the focus frame work from one style option,
// whose text is taken out first.
WrappingRadioButton::WrappingRadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
}

void WrappingRadioButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();

    if (autoFillBackground())
        painter.fillRect(rect(), palette().brush(backgroundRole()));

    // The indicator, vertically centred as the classic option button has it.
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    QStyleOptionButton indicatorOption = option;
    // An indicator 16 high in a box 40 high starts at y = 12.
    indicatorOption.rect = QRect(indicator.left(), (height() - indicator.height()) / 2, indicator.width(),
                                 indicator.height());
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicatorOption, &painter, this);

    const int spacing = style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, this);
    // right() is the last column inside the indicator, hence the 1: at left 0, width 16 and
    // spacing 6, the caption starts at x = 22.
    const QRect textRect = rect().adjusted(indicator.right() + 1 + spacing, 0, 0, 0);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The flags must match those of drawText() above, or the frame would not fit the wrapped
        // lines.
        focus.rect = painter.boundingRect(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, caption)
                         .adjusted(-1, 0, 1, 0)
                         .intersected(rect());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool WrappingRadioButton::hitButton(const QPoint &pos) const
{
    // The whole box takes the click, caption and all.
    return rect().contains(pos);
}
