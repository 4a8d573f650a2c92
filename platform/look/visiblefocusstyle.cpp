// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/look/visiblefocusstyle.h"

#include <QStyleOptionMenuItem>

// Draws a selected menu bar item as if it were also pressed, and passes every other control on to
// the base style untouched.
VisibleFocusStyle::VisibleFocusStyle(QStyle *base)
    : QProxyStyle(base)
{}

void VisibleFocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    if (element == CE_MenuBarItem && option && (option->state & State_Selected)) {
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            // The option is const and belongs to the caller, so the extra state goes on a copy.
            QStyleOptionMenuItem current = *item;
            current.state |= State_Sunken;
            QProxyStyle::drawControl(element, &current, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
