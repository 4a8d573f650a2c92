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

// Kept in QSettings' file in the user's configuration folder, the organisation named like
// the application. The file is written whole into a temporary file beside it, which then
// replaces it, so a store that cannot be written keeps its old file whole, and a process
// that ends right after a write leaves the new file complete. The entries of one writeAll()
// go into the file at once.
//
// A file of plain sections and texts (letters, digits and a few signs: what the program
// keeps) is written here directly. QSettings would also take a lock file and wait for the
// disk twice, before the window could go away; the values are never read back, and the
// replacement keeps the old file or the new one whole. Anything else is left to QSettings,
// which knows every form its files take.
class QtSettingsStore final : public SettingsStore
{
public:
    bool write(const QString &application, const QString &section, const QString &key,
               const QString &value) override;
    bool writeAll(const QString &application, const QString &section, std::span<const Entry> entries) override;
};
