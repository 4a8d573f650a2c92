// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <span>

// The per-user settings store: texts under an application, a section and a key.
class SettingsStore
{
public:
    struct Entry {
        QString key;
        QString value;
    };

    virtual ~SettingsStore() = default;
    // Returns false when the store could not be written; it never throws and never waits.
    virtual bool write(const QString &application, const QString &section, const QString &key,
                       const QString &value) = 0;
    // The entries of one section, written one after another in their order, up to the first
    // that cannot be written. A store may keep them on disk together; it has them all before
    // this returns. False when any could not be written.
    virtual bool writeAll(const QString &application, const QString &section, std::span<const Entry> entries);
};

// Kept as <application>/<application>.conf, in the INI form QSettings reads, in the user's
// configuration folder or the one given. Only the keys' own lines change: every other line
// stays byte for byte, comments and text in any encoding included. The file is replaced
// whole, through a temporary file beside it, so a store that cannot be written keeps its
// old file whole, and a process that ends right after a write leaves the new file complete.
// The entries of one writeAll() go into the file at once. A settings path that is a pipe, a
// device or anything else but a regular file is never opened, so a write never waits and
// never writes through to something else; a symbolic link is followed only to a regular
// file, which is then replaced where it is.
class QtSettingsStore final : public SettingsStore
{
public:
    explicit QtSettingsStore(QString folder = QString());

    bool write(const QString &application, const QString &section, const QString &key, const QString &value) override;
    bool writeAll(const QString &application, const QString &section, std::span<const Entry> entries) override;

private:
    QString m_folder;
};
