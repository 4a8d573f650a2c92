// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/look/caretblinklimit.h"

#include <QApplication>
#include <QEvent>
#include <QStyleHints>

// Stops caret blinking across the application once the given time passes without a key press,
// mouse press or input method event. The constructor saves the flash time, which stopBlinking
// replaces with 0 and eventFilter restores on the next such input.
CaretBlinkLimit::CaretBlinkLimit(QObject *parent, int blinkingMilliseconds)
    : QObject(parent)
    , m_flashTime(QGuiApplication::styleHints()->cursorFlashTime())
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(blinkingMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &CaretBlinkLimit::stopBlinking);
    qApp->installEventFilter(this);
    m_timer.start();
}

bool CaretBlinkLimit::isBlinking() const
{
    return QGuiApplication::styleHints()->cursorFlashTime() != 0;
}

bool CaretBlinkLimit::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        if (m_flashTime > 0 && !isBlinking())
            QApplication::setCursorFlashTime(m_flashTime);
        // Starting a running timer begins its interval anew, so the time counts from the latest
        // input. A saved time of 0 leaves blinking off.
        if (m_flashTime > 0)
            m_timer.start();
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretBlinkLimit::stopBlinking()
{
    QApplication::setCursorFlashTime(0);
}
