// SPDX-License-Identifier: GPL-3.0-or-later
#include "firstpaintquit.h"

#include <QCoreApplication>
#include <QEvent>

// Watches a window's events and quits the application once it is painted; being the window's
// child, the filter is deleted with it.
FirstPaintQuit::FirstPaintQuit(QObject *window)
    : QObject(window)
{
    window->installEventFilter(this);
}

bool FirstPaintQuit::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_seen && event->type() == QEvent::Paint) {
        m_seen = true;
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }
    // The base filter returns false, so the paint still reaches the window.
    return QObject::eventFilter(watched, event);
}
