// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

// A blinking caret stops blinking, and stays visible, a few seconds after the last key
// press or click, as desktop toolkits do by default and as readers with attention or
// sight difficulties need; the next input makes it blink again. An idle window then runs
// no timer at all.
class CaretBlinkLimit : public QObject
{
    Q_OBJECT
public:
    // Five seconds: long enough to find the caret, short enough not to distract.
    static constexpr int BlinkingMilliseconds = 5000;

    explicit CaretBlinkLimit(QObject *parent = nullptr, int blinkingMilliseconds = BlinkingMilliseconds);

    bool isBlinking() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopBlinking();

    QTimer m_timer;
    int m_flashTime;
};
