// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The per-user settings store: texts under an application, a section and a key.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    // Returns false when the store could not be written; it never throws.
    virtual bool write(const QString &application, const QString &section, const QString &key,
                       const QString &value) = 0;
};

// Kept by QSettings in the user's configuration folder, the organisation named like the
// application. QSettings writes through a temporary file and renames it, so a store that
// cannot be written keeps its old file whole.
class QtSettingsStore final : public SettingsStore
{
public:
    bool write(const QString &application, const QString &section, const QString &key,
               const QString &value) override;
};
