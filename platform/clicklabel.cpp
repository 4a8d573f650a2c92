// SPDX-License-Identifier: GPL-3.0-or-later
#include "clicklabel.h"

#include <QMouseEvent>
#include <QPaintEvent>

ClickLabel::ClickLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

void ClickLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void ClickLabel::paintEvent(QPaintEvent *event)
{
    // A caption of blanks alone shows nothing: it is not laid out, so its font is first
    // loaded when the label has something to show.
    if (text().trimmed().isEmpty()) {
        QFrame::paintEvent(event);
        return;
    }
    QLabel::paintEvent(event);
}
