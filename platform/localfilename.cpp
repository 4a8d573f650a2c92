// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/localfilename.h"

#include <QStringDecoder>
#include <QStringList>

#include <dirent.h>
#include <langinfo.h>

#include <memory>

namespace {

// Carries file names between raw bytes and QString: a byte outside valid UTF-8 becomes EscapeBase
// plus its value, so 0xCF is kept as U+DCCF. fromBytes writes these escapes and toBytes turns them
// back into bytes, so both depend on the same base. fromDialog rebuilds a path's bytes by listing
// folders and passes them to fromBytes; shown starts from toBytes, but its result is for display
// and may no longer lead to the file.
constexpr char16_t EscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at the start of bytes, or 0.
qsizetype validSequence(QByteArrayView bytes)
{
    const auto at = [&](qsizetype i) { return quint8(bytes[i]); };
    const quint8 lead = at(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    char32_t code = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((at(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (at(i) & 0x3F);
    }
    // Overlong forms fail here: E0 80 AF gives 0x2F, below the least 0x800 for three bytes. ED B2
    // 80 gives 0xDC80, a value reserved for an escaped byte, so surrogates are refused too.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool isEscape(QChar c)
{
    // A byte below 0x80 is valid UTF-8 by itself and is never escaped, so U+DC00 to U+DC7F don't
    // count.
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

// The entries of a folder, by their bytes; at most a bounded number, however full it is.
QList<QByteArray> entriesOf(const QByteArray &folder)
{
    constexpr int MaxEntries = 100'000;
    QList<QByteArray> entries;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.isEmpty() ? "." : folder.constData()), ::closedir);
    if (!dir)
        return entries;
    while (const dirent *entry = ::readdir(dir.get())) {
        if (entries.size() == MaxEntries)
            break;
        entries.append(QByteArray(entry->d_name));
    }
    return entries;
}

} // namespace

QString LocalFileName::fromBytes(QByteArrayView bytes)
{
    QString name;
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = 0;
        // Only whole valid sequences join the run. The byte that stops it is escaped alone and
        // reading resumes right after it: 41 CF 42 becomes A, U+DCCF, B.
        while (i + run < bytes.size()) {
            const qsizetype length = validSequence(bytes.sliced(i + run));
            if (length == 0)
                break;
            run += length;
        }
        name += QString::fromUtf8(bytes.sliced(i, run));
        i += run;
        if (i < bytes.size())
            name += QChar(char16_t(EscapeBase + quint8(bytes[i++])));
    }
    return name;
}

QByteArray LocalFileName::toBytes(const QString &name)
{
    QByteArray bytes;
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // A low surrogate after a high one is half of a character, not an escaped byte.
        if (!isEscape(name[i]) || (i > 0 && name[i - 1].isHighSurrogate()))
            continue;
        bytes += QStringView(name).sliced(from, i - from).toUtf8();
        bytes += char(name[i].unicode() - EscapeBase);
        from = i + 1;
    }
    bytes += QStringView(name).sliced(from).toUtf8();
    return bytes;
}

QString LocalFileName::fromDialog(const QString &name)
{
    if (!name.contains(QChar::ReplacementCharacter))
        return name;
    const QStringList parts = name.split(QLatin1Char('/'));
    QByteArray path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            path += '/';
        const QString &part = parts[i];
        if (!part.contains(QChar::ReplacementCharacter)) {
            path += toBytes(part);
            continue;
        }
        QByteArray match;
        int matches = 0;
        // The path so far is already in real bytes, so the right folder is listed. For an absolute
        // name the first part is empty and the second is looked up in "/".
        for (const QByteArray &entry : entriesOf(path)) {
            if (QString::fromUtf8(entry) == part) {
                match = entry;
                ++matches;
            }
        }
        // Names that differ only in undecodable bytes look alike here, so two matches are as
        // useless as none.
        if (matches != 1)
            return name;
        path += match;
    }
    return fromBytes(path);
}

QString LocalFileName::shown(const QString &name)
{
    const QByteArray bytes = toBytes(name);
    const char *codeset = ::nl_langinfo(CODESET);
    QStringDecoder local(codeset ? codeset : "UTF-8");
    if (local.isValid() && QByteArrayView(codeset) != "UTF-8") {
        const QString decoded = local(bytes);
        // A failed decoding falls through to UTF-8, which puts U+FFFD for the bad bytes.
        if (!local.hasError())
            return decoded;
    }
    return QString::fromUtf8(bytes);
}
