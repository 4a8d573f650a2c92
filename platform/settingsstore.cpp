// SPDX-License-Identifier: GPL-3.0-or-later
#include "settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

namespace {

using Keys = QList<std::pair<QString, QString>>;
using Sections = QList<std::pair<QString, Keys>>;

// A file of ours holds a few lines; one much larger is no plain file of ours.
constexpr qint64 PlainFileLimit = 64 * 1024;

// Written by QSettings as it stands, with no quoting or escaping.
bool isPlain(QStringView text)
{
    for (const QChar c : text) {
        const bool letterOrDigit = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!letterOrDigit && c != u'_' && c != u'-' && c != u'+' && c != u'.')
            return false;
    }
    return true;
}

// QSettings reads the section "General" as the keys outside any section.
bool isPlainSection(QStringView name)
{
    return !name.isEmpty() && isPlain(name) && name.compare(u"General", Qt::CaseInsensitive) != 0;
}

// The file's sections, or nothing when it holds anything but plain sections of plain
// "key=value" lines (or cannot be read).
std::optional<Sections> readPlainFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return Sections{};
    if (!file.open(QIODevice::ReadOnly) || file.size() > PlainFileLimit)
        return std::nullopt;
    Sections sections;
    const QByteArray contents = file.read(PlainFileLimit + 1);
    for (const QByteArray &bytes : contents.split('\n')) {
        const QString line = QString::fromLatin1(bytes);
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2);
            if (!isPlainSection(name))
                return std::nullopt;
            sections.append({name, {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (sections.isEmpty() || equals <= 0)
            return std::nullopt;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (!isPlain(key) || !isPlain(value))
            return std::nullopt;
        sections.last().second.append({key, value});
    }
    return sections;
}

void setEntry(Sections &sections, const QString &section, const QString &key, const QString &value)
{
    auto place = std::find_if(sections.begin(), sections.end(), [&](const auto &s) { return s.first == section; });
    if (place == sections.end()) {
        sections.append({section, {}});
        place = sections.end() - 1;
    }
    Keys &keys = place->second;
    const auto entry = std::find_if(keys.begin(), keys.end(), [&](const auto &k) { return k.first == key; });
    if (entry == keys.end())
        keys.append({key, value});
    else
        entry->second = value;
}

bool replaceFile(const QString &path, const Sections &sections)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QByteArray text;
    for (const auto &[section, keys] : sections) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + section.toLatin1() + "]\n";
        for (const auto &[key, value] : keys)
            text += key.toLatin1() + '=' + value.toLatin1() + '\n';
    }
    const QFileInfo before(path);
    const QDateTime changedBefore = before.exists() ? before.lastModified().toUTC() : QDateTime();
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(text) != text.size() || !file.flush())
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    // rename() puts the new file in the old one's place in one step, whatever is there.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    // QSettings takes a file of the same size and time as the one it last read for that one
    // and keeps what it read: a rewrite within the same millisecond gets the next one.
    const QFileInfo after(path);
    if (changedBefore.isValid() && after.size() == before.size()
        && after.lastModified().toUTC() <= changedBefore) {
        QFile replaced(path);
        if (replaced.open(QIODevice::ReadOnly))
            replaced.setFileTime(changedBefore.addMSecs(1), QFileDevice::FileModificationTime);
    }
    return true;
}

} // namespace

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
    bool plain = isPlainSection(section);
    for (const Entry &entry : entries)
        plain = plain && !entry.key.isEmpty() && isPlain(entry.key) && isPlain(entry.value);
    if (plain) {
        if (std::optional<Sections> sections = readPlainFile(settings.fileName())) {
            for (const Entry &entry : entries)
                setEntry(*sections, section, entry.key, entry.value);
            return replaceFile(settings.fileName(), *sections);
        }
    }
    settings.beginGroup(section);
    for (const Entry &entry : entries)
        settings.setValue(entry.key, entry.value);
    settings.endGroup();
    // On disk before this returns: the program may end right after.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
