// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that takes the clicks on it and does nothing with them, so that they do not
// reach the window beneath (QLabel hands them on to its parent). Its caption is plain
// text, every blank kept.
class ClickSwallowingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ClickSwallowingLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
