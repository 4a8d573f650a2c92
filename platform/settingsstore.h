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
// configuration folder or the one given. Only the keys' own lines change, where QSettings
// reads them: every other line stays byte for byte, comments and text in any encoding
// included. The file is replaced whole: the new one is written beside it with no name where
// the file system allows, on disk before it takes the old one's place, so a store that
// cannot be written keeps its old file whole, a process that ends right after a write leaves
// the new file complete, and one killed on the way leaves at most one leftover, which the
// next write removes. The entries of one writeAll() go into the file at once: one read, one
// pass over the text and one write, whatever their number.
//
// The owner's settings stand. A file is replaced only when it is this user's and its owner
// may write it, with its group and mode kept; one with more than one name is left alone, as
// a replacement would part it from its other names and a rewrite in place could leave it
// cut. Nothing is made in another user's folder, so root, run with a user's home, never
// takes the user's settings over. A file larger than 1 MiB is left alone, and a write that
// would make one is not made. A settings path that is a pipe, a device or anything else but
// a regular file is never opened, so a write never waits and never writes through to
// something else; a symbolic link is followed only to a regular file, which is then
// replaced where it is.
class QtSettingsStore final : public SettingsStore
{
public:
    explicit QtSettingsStore(QString folder = QString());

    bool write(const QString &application, const QString &section, const QString &key, const QString &value) override;
    bool writeAll(const QString &application, const QString &section, std::span<const Entry> entries) override;

private:
    QString m_folder;
};
