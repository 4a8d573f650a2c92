// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/wrappingradiobutton.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

namespace {

// What a screen reader sees of the button. Qt's own interface for buttons toggles the
// button on the toggle action without a click, and clicks on the press action only after
// a delay; an option button is chosen by its click, so both actions click it, at once.
class AccessibleOptionButton : public QAccessibleWidget
{
public:
    explicit AccessibleOptionButton(WrappingRadioButton *button)
        : QAccessibleWidget(button, QAccessible::RadioButton)
    {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return button()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = button()->isChecked();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction(), toggleAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() || actionName == toggleAction()) {
            if (button()->isEnabled())
                button()->click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

private:
    WrappingRadioButton *button() const { return static_cast<WrappingRadioButton *>(widget()); }
};

QAccessibleInterface *accessibleOptionButton(const QString &className, QObject *object)
{
    if (className == QLatin1String("WrappingRadioButton") && object && object->isWidgetType())
        return new AccessibleOptionButton(static_cast<WrappingRadioButton *>(object));
    return nullptr;
}

// Breaks the caption into lines of the given width, between words where it can, and
// returns the height they take. The lines follow one another with no leading between
// them, so a caption of two lines fits a box two lines high at any scale.
qreal layOutCaption(QTextLayout &layout, qreal width)
{
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

WrappingRadioButton::WrappingRadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
    static const bool accessibleInterfaceInstalled = [] {
        QAccessible::installFactory(accessibleOptionButton);
        return true;
    }();
    Q_UNUSED(accessibleInterfaceInstalled);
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
    indicatorOption.rect =
        QRect(indicator.left(), (height() - indicator.height()) / 2, indicator.width(), indicator.height());
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicatorOption, &painter, this);

    const QRect room = captionRect();
    QTextLayout layout(caption, font(), this);
    const qreal height = layOutCaption(layout, room.width());
    const QPointF origin(room.left(), room.top() + (room.height() - height) / 2);
    painter.setPen(palette().color(QPalette::WindowText));
    layout.draw(&painter, origin);

    // The style's dotted focus line all but vanishes on the design's darker back colours: a
    // solid frame two pixels wide round the whole box, in the caption's colour, which the
    // window picks to read well on the back colour, shows on every one of them.
    if (hasFocus()) {
        constexpr int FrameWidth = 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::NoBrush);
        const QColor frame = palette().color(QPalette::WindowText);
        const QRect box = rect();
        painter.fillRect(QRect(box.left(), box.top(), box.width(), FrameWidth), frame);
        painter.fillRect(QRect(box.left(), box.bottom() - FrameWidth + 1, box.width(), FrameWidth), frame);
        painter.fillRect(QRect(box.left(), box.top(), FrameWidth, box.height()), frame);
        painter.fillRect(QRect(box.right() - FrameWidth + 1, box.top(), FrameWidth, box.height()), frame);
    }
}

QRect WrappingRadioButton::captionRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect indicator = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    const int spacing = style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, &option, this);
    return rect().adjusted(indicator.right() + 1 + spacing, 0, 0, 0);
}

void WrappingRadioButton::focusInEvent(QFocusEvent *event)
{
    // Every option button stays a tab stop of its own, in the window's tab order. Qt's
    // buttons would make the group one stop, taking the others out of the Tab chain.
    QWidget::focusInEvent(event);
}

bool WrappingRadioButton::hitButton(const QPoint &pos) const
{
    // The whole box takes the click, caption and all.
    return rect().contains(pos);
}
