// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The application's style where the keyboard's place must show. Fusion highlights a menu
// bar item only while its menu is open, so after Alt the menu bar would look as before
// though the arrow keys and Enter work on it; here the item the keyboard is on is
// highlighted as an open one is.
class VisibleFocusStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Takes base over, as QProxyStyle does.
    explicit VisibleFocusStyle(QStyle *base);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};
