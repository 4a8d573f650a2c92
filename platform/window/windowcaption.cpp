// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/windowcaption.h"

#include <QWidget>
#include <QWindow>

// Sets the widget's title, then for an empty caption overrides the native window's.
void setWindowCaption(QWidget *window, const QString &caption)
{
    QString typed = caption;
    typed.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    window->setWindowTitle(typed);
    if (caption.isEmpty()) {
        // Creates the native window if need be, so that windowHandle() is not null.
        window->winId();
        window->windowHandle()->setTitle(QStringLiteral(" "));
    }
}
