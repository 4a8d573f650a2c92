// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The per-user settings store: texts under an application, a section and a key.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    // Returns false when the store could not be written; it never throws and never waits.
    virtual bool write(const QString &application, const QString &section, const QString &key,
                       const QString &value) = 0;
};

// Kept as <application>/<application>.conf, in the INI form QSettings reads, in the user's
// configuration folder or the one given. Only the key's own line changes: every other line
// stays byte for byte, comments and text in any encoding included. The file is replaced
// whole, through a temporary file beside it, so a store that cannot be written keeps its
// old file whole. A settings path that is a pipe, a device or anything else but a regular
// file is never opened, so a write never waits and never writes through to something else;
// a symbolic link is followed only to a regular file, which is then replaced where it is.
class QtSettingsStore final : public SettingsStore
{
public:
    explicit QtSettingsStore(QString folder = QString());

    bool write(const QString &application, const QString &section, const QString &key,
               const QString &value) override;

private:
    QString m_folder;
};
