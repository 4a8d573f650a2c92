// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recordingsettingsstore.h"

// Notes the write before answering, so one that is refused still shows in writes(), keys() and the
// log, and a key written twice is listed twice.
bool RecordingSettingsStore::write(const QString &application, const QString &section, const QString &key,
                                   const QString &value)
{
    m_writes.append({application, section, key, value});
    if (m_log)
        m_log->append(key);
    return m_writable;
}

QStringList RecordingSettingsStore::keys() const
{
    QStringList keys;
    for (const Write &write : m_writes)
        keys.append(write.key);
    return keys;
}
