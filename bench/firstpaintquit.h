// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Ends the event loop right after the watched window has painted for the first time: the
// quit is queued, so the paint that triggered it is finished and flushed to the screen first.
class FirstPaintQuit : public QObject
{
public:
    explicit FirstPaintQuit(QObject *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_seen = false;
};
