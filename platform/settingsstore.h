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
    // Returns false when the store could not be written; it never throws.
    virtual bool write(const QString &application, const QString &section, const QString &key,
                       const QString &value) = 0;
    // The entries of one section, written one after another in their order. A store may keep
    // them on disk together; it has them all before this returns. False when any could not
    // be written.
    virtual bool writeAll(const QString &application, const QString &section, std::span<const Entry> entries);
};

// Kept by QSettings in the user's configuration folder, the organisation named like the
// application. QSettings writes through a temporary file and renames it, so a store that
// cannot be written keeps its old file whole. Each file written costs a lock file and two
// waits for the disk: the entries of one writeAll() go into the file at once.
class QtSettingsStore final : public SettingsStore
{
public:
    bool write(const QString &application, const QString &section, const QString &key,
               const QString &value) override;
    bool writeAll(const QString &application, const QString &section, std::span<const Entry> entries) override;
};
