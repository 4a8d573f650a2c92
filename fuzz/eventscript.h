// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A run of user events against the main window, as the calculators' fuzz target reads it
// and the seed writer writes it. Events are separated by 0x1E, the fields of one event by
// 0x1F: the control clicked, the texts of the boxes for side a, side b, the height, the
// angle's degrees and its minutes (a field of the one byte 0x7F leaves that box as it is),
// then the answers to the prompts the click asks, in order. A prompt with no answer left is cancelled.

#include "app/mainwindow.h"
#include "platform/widgets/canvas.h"

#include <QAbstractButton>
#include <QAction>
#include <QByteArray>
#include <QList>
#include <QMenuBar>
#include <QString>

#include <algorithm>
#include <functional>

namespace eventscript {

inline constexpr char EventSeparator = '\x1e';
inline constexpr char FieldSeparator = '\x1f';
inline constexpr char KeepBox = '\x7f';
inline constexpr int BoxCount = 5;

struct Control {
    QString name;
    std::function<void()> click;
};

// Everything of the main window that runs a handler when clicked, sorted by name.
inline QList<Control> clickableControls(MainWindow &window)
{
    QList<Control> controls;
    for (QAbstractButton *button : window.centralWidget()->findChildren<QAbstractButton *>())
        controls.append({button->objectName(), [button] { button->click(); }});
    for (QAction *action : window.menuBar()->findChildren<QAction *>()) {
        if (!action->objectName().isEmpty() && !action->menu())
            controls.append({action->objectName(), [action] { action->trigger(); }});
    }
    // The window's own free area.
    controls.append({QStringLiteral("Form1"), [&window] { Q_EMIT window.canvas()->clicked(); }});
    std::sort(controls.begin(), controls.end(),
              [](const Control &left, const Control &right) { return left.name < right.name; });
    return controls;
}

struct Event {
    QByteArray control;
    QList<QByteArray> boxes; // BoxCount fields, or fewer
    QList<QByteArray> answers;
};

inline QByteArray encode(const QList<Event> &events)
{
    QByteArray bytes;
    for (const Event &event : events) {
        if (!bytes.isEmpty())
            bytes += EventSeparator;
        QList<QByteArray> fields{event.control};
        fields += event.boxes;
        fields += event.answers;
        bytes += fields.join(FieldSeparator);
    }
    return bytes;
}

inline QList<Event> decode(const QByteArray &bytes)
{
    QList<Event> events;
    for (const QByteArray &record : bytes.split(EventSeparator)) {
        const QList<QByteArray> fields = record.split(FieldSeparator);
        Event event;
        event.control = fields.value(0);
        event.boxes = fields.mid(1, BoxCount);
        event.answers = fields.mid(1 + BoxCount);
        events.append(event);
    }
    return events;
}

} // namespace eventscript
