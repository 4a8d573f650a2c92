// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/settingsstore.h"

#include <QList>
#include <QString>
#include <QStringList>

// A settings store for tests that keeps every write, in order, and can be told to fail.
class RecordingSettingsStore final : public SettingsStore
{
public:
    struct Write {
        QString application;
        QString section;
        QString key;
        QString value;
    };

    bool write(const QString &application, const QString &section, const QString &key, const QString &value) override;

    const QList<Write> &writes() const { return m_writes; }
    // The keys written, in order.
    QStringList keys() const;
    // Each write also appends its key here, so a test sees what happened between writes.
    void setLog(QStringList *log) { m_log = log; }
    // What write() answers: false stands for a store that cannot be written.
    void setWritable(bool writable) { m_writable = writable; }

private:
    QList<Write> m_writes;
    QStringList *m_log = nullptr;
    bool m_writable = true;
};
