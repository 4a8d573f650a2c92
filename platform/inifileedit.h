// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/settingsstore.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>

// The text of an INI file, in the form QSettings reads, with some keys of one section set
// and every other byte as it was. A key is changed where QSettings reads it: on its last
// line across every occurrence of the section, since QSettings joins them and the last line
// of a key wins. A key the section lacks goes after the last line of the section's last
// occurrence; a section the file lacks goes at its end. The text is read once, whatever the
// number of keys, and the result is built once.
class IniFileEdit
{
public:
    IniFileEdit(QString section, std::span<const SettingsStore::Entry> entries);

    // The edited text; nothing when it would be longer than maxSize bytes, or when lines
    // would be added at the end after a last line left open (in a quote, or after a
    // backslash), which would take them in.
    std::optional<QByteArray> applyTo(const QByteArray &content, qsizetype maxSize) const;

    // A key or a section name, and a text value, as QSettings writes them.
    static QByteArray escapedName(const QString &name);
    static QByteArray escapedValue(const QString &value);

private:
    QString m_section;
    std::span<const SettingsStore::Entry> m_entries;
};
