// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/clickswallowinglabel.h"

#include <QMouseEvent>
#include <QPaintEvent>

ClickSwallowingLabel::ClickSwallowingLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

void ClickSwallowingLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickSwallowingLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickSwallowingLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickSwallowingLabel::paintEvent(QPaintEvent *event)
{
    // A caption of blanks alone shows nothing: it is not laid out, so its font is first
    // loaded when the label has something to show.
    if (text().trimmed().isEmpty()) {
        QFrame::paintEvent(event);
        return;
    }
    QLabel::paintEvent(event);
}
