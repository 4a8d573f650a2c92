// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file holds whatever was left there. The store's edit of it stays within the
// size limit, sets the keys where QSettings reads them, and leaves every other key as
// QSettings read it before.
#include "platform/inifileedit.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qsizetype MaxSize = 64 * 1024;

const SettingsStore::Entry Entries[] = {
    {QStringLiteral("MainLeft"), QStringLiteral("1440")},
    {QStringLiteral("MainTop"), QStringLiteral(" a;b, \"c\" \\ =")},
    {QStringLiteral("Main Width"), QStringLiteral("@Rect(1 2 3 4)")},
    {QStringLiteral("MainHeight"), QStringLiteral("\t\x01"
                                                  "1\n")},
};

// A file of the text, under a name of its own: QSettings keeps the files it has read and
// knows them again by name, size and time.
class TextFile
{
public:
    explicit TextFile(const QByteArray &text)
    {
        static const QTemporaryDir folder;
        static quint64 count = 0;
        m_path = folder.filePath(QString::number(count++) + QStringLiteral(".ini"));
        QFile file(m_path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(m_path));
            std::abort();
        }
    }
    ~TextFile() { QFile::remove(m_path); }
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// Every key QSettings reads from the text, with its value. It is asked for the list first,
// so that it reads the whole file before any value: asked for a value first, it reads only
// the section it takes the key to be in, and misses it where a subsection sorts between
// them ([Settings\A] before Settings/MainTop), or reads the rest later over it.
QVariantMap allKeys(const QByteArray &text)
{
    const TextFile file(text);
    const QSettings settings(file.path(), QSettings::IniFormat);
    QVariantMap keys;
    for (const QString &key : settings.allKeys())
        keys.insert(key, settings.value(key));
    return keys;
}

// A group or key name with an empty part ("a//b", "/a", "a/"): QSettings finds such keys by
// one name and lists them by another, and what it reads then depends on what it was asked
// first, so there is no one reading to agree with.
bool hasEmptyPart(const QString &key)
{
    return key.startsWith(u'/') || key.endsWith(u'/') || key.contains(QStringLiteral("//"));
}

[[noreturn]] void fail(const char *what, const QString &key, const QByteArray &before, const QByteArray &after)
{
    std::fprintf(stderr, "%s: %s\nbefore: %s\nafter: %s\n", what, qPrintable(key),
                 before.toPercentEncoding().constData(), after.toPercentEncoding().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(MaxSize))
        return 0;
    const QByteArray before(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QByteArray> after = IniFileEdit(QStringLiteral("Settings"), Entries).applyTo(before, MaxSize);
    if (!after)
        return 0;
    if (after->size() > MaxSize)
        fail("past the limit", QString::number(after->size()), before, *after);

    QVariantMap expected = allKeys(before);
    if (std::any_of(expected.keyBegin(), expected.keyEnd(), hasEmptyPart))
        return 0;
    const QVariantMap read = allKeys(*after);
    for (const SettingsStore::Entry &entry : Entries) {
        const QString key = QStringLiteral("Settings/") + entry.key;
        if (read.value(key).toString() != entry.value)
            fail("not read back", key, before, *after);
        expected.remove(key);
    }
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (read.value(it.key()) != it.value())
            fail("another key changed", it.key(), before, *after);
    }
    return 0;
}
