// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsstore.h"

#include <QSettings>

bool SettingsStore::writeAll(const QString &application, const QString &section, std::span<const Entry> entries)
{
    bool written = true;
    for (const Entry &entry : entries)
        written = write(application, section, entry.key, entry.value) && written;
    return written;
}

bool QtSettingsStore::write(const QString &application, const QString &section, const QString &key,
                            const QString &value)
{
    const Entry entry{key, value};
    return writeAll(application, section, std::span(&entry, 1));
}

bool QtSettingsStore::writeAll(const QString &application, const QString &section, std::span<const Entry> entries)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, application, application);
    settings.beginGroup(section);
    for (const Entry &entry : entries)
        settings.setValue(entry.key, entry.value);
    settings.endGroup();
    // On disk before this returns: the program may end right after.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
