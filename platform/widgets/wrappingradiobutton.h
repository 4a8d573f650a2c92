// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRadioButton>

// An option button whose caption wraps at word boundaries inside its box, as the long
// captions of the design need; QRadioButton keeps its caption on one line.
class WrappingRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit WrappingRadioButton(const QString &text, QWidget *parent = nullptr);

    // Where the caption is laid out: the box right of the indicator.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
