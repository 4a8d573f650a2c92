// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QWidget>

// What windowproperties.py reads off a window on the X server: "type", "min_size",
// "mwm_decorations" and the rest, each as its text; empty when the reader failed.
inline QMap<QString, QString> windowProperties(const QWidget *window)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(TAVRIN_WINDOW_PROPERTIES), QString::number(window->winId())});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        qWarning("windowproperties.py: %s", reader.readAllStandardError().constData());
        return {};
    }
    QMap<QString, QString> properties;
    for (const QString &line : QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(u'=');
        properties.insert(line.left(equals), line.mid(equals + 1));
    }
    return properties;
}
