// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/inifileedit.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <algorithm>

namespace {

bool isLineBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// One line as QSettings reads it: from its first byte that is no blank up to a line end or
// a ';' outside quotes, so a quoted value or an escaped line end carries it over several
// lines of the file. `equals` is where its first '=' outside quotes is, or -1; `open` says
// that the text ends inside it, in a quote or after a backslash, so that what is added after
// it would be read as part of it.
struct LogicalLine {
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;
    bool open = false;
};

// The line that starts at or after `at`, past blanks and comments; false at the end.
bool nextLine(QByteArrayView text, qsizetype &at, LogicalLine &line)
{
    const qsizetype size = text.size();
    for (;;) {
        while (at < size && isLineBlank(text[at]))
            ++at;
        if (at == size || text[at] != ';')
            break;
        // A comment runs to the end of its line, quotes or not.
        while (at < size && !isLineEnd(text[at]))
            ++at;
    }
    if (at == size)
        return false;
    line = {at, at, -1, false};
    bool quoted = false;
    qsizetype i = at;
    for (; i < size; ++i) {
        const char c = text[i];
        if (c == '"') {
            quoted = !quoted;
        } else if (c == '=') {
            if (!quoted && line.equals < 0)
                line.equals = i;
        } else if (c == '\\') {
            // The next byte is taken as it is, and a line end with its partner of the pair. A
            // backslash, or an escaped line end, that ends the text takes in what follows it.
            if (i + 1 < size) {
                ++i;
                if (i + 1 < size && isLineEnd(text[i]) && isLineEnd(text[i + 1]) && text[i] != text[i + 1])
                    ++i;
                line.open = line.open || (i + 1 == size && isLineEnd(text[i]));
            } else {
                line.open = true;
            }
        } else if (!quoted && (isLineEnd(c) || c == ';')) {
            break;
        }
    }
    line.open = line.open || quoted;
    line.end = at = i;
    return true;
}

int hexDigit(char16_t u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// A key or a section name as QSettings reads it: UTF-8, with '\' for '/' and %XX or %UXXXX
// for a character by its number; a '%' that starts neither stands for itself.
QString unescapedName(QByteArrayView escaped)
{
    const QString text = QString::fromUtf8(escaped);
    if (!text.contains(u'%') && !text.contains(u'\\'))
        return text;
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\\') {
            name += u'/';
            ++i;
            continue;
        }
        const qsizetype digitsAt = i + 1 + (i + 1 < text.size() && text[i + 1] == u'U' ? 1 : 0);
        const qsizetype digits = digitsAt == i + 1 ? 2 : 4;
        char16_t code = 0;
        bool number = c == u'%' && digitsAt + digits <= text.size();
        for (qsizetype d = 0; number && d < digits; ++d) {
            const int value = hexDigit(text[digitsAt + d].unicode());
            number = value >= 0;
            code = char16_t(code * 16 + value);
        }
        if (number) {
            name += QChar(code);
            i = digitsAt + digits;
        } else {
            name += c;
            ++i;
        }
    }
    return name;
}

// The group a section header opens: empty for the keys without a group, which QSettings
// keeps under [General]; "%General" is the group named General.
QString sectionOf(QByteArrayView headerLine)
{
    const qsizetype close = headerLine.indexOf(']');
    const QByteArrayView name = headerLine.first(close < 0 ? headerLine.size() : close).sliced(1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        return QString();
    if (name.compare("%general", Qt::CaseInsensitive) == 0)
        return QString::fromLatin1(name.sliced(1));
    return unescapedName(name);
}

struct Replacement {
    qsizetype start;
    qsizetype end;
    QByteArray text;
};

} // namespace

IniFileEdit::IniFileEdit(QString section, std::span<const SettingsStore::Entry> entries)
    : m_section(std::move(section))
    , m_entries(entries)
{}

QByteArray IniFileEdit::escapedName(const QString &name)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    QByteArray escaped;
    escaped.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == '/') {
            escaped += '\\';
        } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'
                   || u == '.') {
            escaped += char(u);
        } else if (u <= 0xFF) {
            escaped += '%';
            escaped += Hex[u >> 4];
            escaped += Hex[u & 15];
        } else {
            escaped += "%U";
            for (int shift = 12; shift >= 0; shift -= 4)
                escaped += Hex[(u >> shift) & 15];
        }
    }
    return escaped;
}

QByteArray IniFileEdit::escapedValue(const QString &value)
{
    static constexpr char Hex[] = "0123456789abcdef";
    // A text that starts with '@' would be read as a typed value: a second '@' keeps it text.
    const QByteArray utf8 = (value.startsWith(u'@') ? QByteArray("@") : QByteArray()) + value.toUtf8();
    QByteArray escaped;
    escaped.reserve(utf8.size() + 2);
    bool quoted = false;
    // After a \x escape, a hex digit would be read as part of the number: it is escaped too.
    bool afterNumber = false;
    for (const char c : utf8) {
        const auto byte = quint8(c);
        quoted = quoted || c == ';' || c == ',' || c == '=';
        if (afterNumber && hexDigit(byte) >= 0) {
            escaped += "\\x";
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 15];
            continue;
        }
        afterNumber = false;
        switch (c) {
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default:
            if (byte < 0x20 || byte == 0x7F) {
                escaped += "\\x";
                escaped += Hex[byte >> 4];
                escaped += Hex[byte & 15];
                afterNumber = true;
            } else {
                escaped += c;
            }
        }
    }
    // Blanks at either end of a value outside quotes are not read.
    if (quoted || escaped.startsWith(' ') || escaped.endsWith(' '))
        return '"' + escaped + '"';
    return escaped;
}

std::optional<QByteArray> IniFileEdit::applyTo(const QByteArray &content, qsizetype maxSize) const
{
    // Each key once, with the last value it is given; new keys go in in their first order.
    QHash<QString, qsizetype> slotOfKey;
    QList<QByteArray> lines;                      // key=value, one a slot
    QList<std::optional<LogicalLine>> lastLineOf; // the slot's last line in the text
    for (const SettingsStore::Entry &entry : m_entries) {
        const QByteArray line = escapedName(entry.key) + '=' + escapedValue(entry.value);
        const auto slot = slotOfKey.constFind(entry.key);
        if (slot != slotOfKey.constEnd()) {
            lines[*slot] = line;
        } else {
            slotOfKey.insert(entry.key, lines.size());
            lines.append(line);
            lastLineOf.append(std::nullopt);
        }
    }

    const QByteArrayView text(content);
    qsizetype at = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // Keys before any header belong to no group, as those under [General].
    bool inSection = m_section.isEmpty();
    qsizetype sectionEnd = -1; // the end of the last line seen in the section
    LogicalLine line;
    LogicalLine last; // the text's last line
    while (nextLine(text, at, line)) {
        last = line;
        const QByteArrayView bytes = text.sliced(line.start, line.end - line.start);
        if (bytes.startsWith('[')) {
            inSection = sectionOf(bytes) == m_section;
            if (inSection)
                sectionEnd = line.end;
            continue;
        }
        if (!inSection)
            continue;
        sectionEnd = line.end;
        if (line.equals < 0)
            continue;
        const auto slot =
            slotOfKey.constFind(unescapedName(text.sliced(line.start, line.equals - line.start).trimmed()));
        if (slot != slotOfKey.constEnd())
            lastLineOf[*slot] = line;
    }

    // The file's own line end, for the lines added.
    const qsizetype firstEnd = content.indexOf('\n');
    const QByteArray eol = firstEnd > 0 && content[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    QList<Replacement> replacements;
    QByteArray added;
    for (qsizetype slot = 0; slot < lines.size(); ++slot) {
        if (const std::optional<LogicalLine> &keyLine = lastLineOf[slot])
            replacements.append({keyLine->start, keyLine->end, lines[slot]});
        else
            added += lines[slot] + eol;
    }
    if (!added.isEmpty()) {
        qsizetype insertAt = content.size();
        QByteArray before;
        if (sectionEnd >= 0) {
            // After the line of the section's last entry, with whatever follows it on that line.
            insertAt = sectionEnd;
            while (insertAt < content.size() && !isLineEnd(content[insertAt]))
                ++insertAt;
            if (insertAt < content.size())
                insertAt +=
                    content[insertAt] == '\r' && insertAt + 1 < content.size() && content[insertAt + 1] == '\n' ? 2 : 1;
            else
                before = eol;
        } else {
            if (!content.isEmpty() && !isLineEnd(content.back()))
                before = eol;
            // A blank line between the last section and the new one.
            if (!content.isEmpty() && !content.endsWith("\n\n") && !content.endsWith("\r\n\r\n"))
                before += eol;
            QByteArray header = escapedName(m_section);
            if (header.isEmpty())
                header = "General";
            else if (header.compare("general", Qt::CaseInsensitive) == 0)
                header.prepend('%');
            before += '[' + header + ']' + eol;
        }
        // Added at the end after a line the text ends inside of, the lines would be read as
        // part of it.
        const bool lastReplaced = std::any_of(replacements.cbegin(), replacements.cend(),
                                              [&last](const Replacement &r) { return r.start == last.start; });
        if (insertAt == content.size() && last.open && !lastReplaced)
            return std::nullopt;
        replacements.append({insertAt, insertAt, before + added});
    }
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement &a, const Replacement &b) { return a.start < b.start; });

    qsizetype size = content.size();
    for (const Replacement &replacement : replacements)
        size += replacement.text.size() - (replacement.end - replacement.start);
    if (size > maxSize)
        return std::nullopt;
    QByteArray edited;
    edited.reserve(size);
    qsizetype copied = 0;
    for (const Replacement &replacement : replacements) {
        edited.append(text.sliced(copied, replacement.start - copied));
        edited.append(replacement.text);
        copied = replacement.end;
    }
    edited.append(text.sliced(copied));
    return edited;
}
