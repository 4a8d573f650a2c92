// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/corpusentry.h"

#include "pictures/metafile/metafile.h"

#include <QRegularExpression>

// Turns the outcome of playing a metafile into a table row and back. of() takes a null image as a
// refusal and leaves the note empty; line() writes the row and parse() reads it.
CorpusEntry CorpusEntry::of(const QString &name, const metafile::Picture &picture)
{
    CorpusEntry entry;
    entry.name = name;
    entry.drawn = !picture.image.isNull();
    if (entry.drawn) {
        entry.size = picture.image.size();
        entry.fingerprint = PictureFingerprint::of(picture.image);
    } else {
        entry.reason = picture.error;
    }
    return entry;
}

std::optional<CorpusEntry> CorpusEntry::parse(const QString &line)
{
    if (line.trimmed().isEmpty() || line.startsWith(u'#'))
        return std::nullopt;
    const QStringList fields = line.split(u'\t');
    // The note may be missing, but the name, outcome and detail may not.
    if (fields.size() < 3)
        return std::nullopt;
    CorpusEntry entry;
    entry.name = fields[0];
    // Tabs inside a note become spaces, so line() writes it back as one field.
    entry.note = fields.size() > 3 ? fields.mid(3).join(u' ') : QString();
    static const QRegularExpression drawnSize(QStringLiteral("^drawn (\\d+)x(\\d+)$"));
    if (const QRegularExpressionMatch m = drawnSize.match(fields[1]); m.hasMatch()) {
        const auto fingerprint = PictureFingerprint::parse(fields[2]);
        // An unreadable fingerprint rejects the whole row.
        if (!fingerprint)
            return std::nullopt;
        entry.drawn = true;
        entry.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        entry.fingerprint = *fingerprint;
        return entry;
    }
    if (fields[1] != QLatin1String("refused") || fields[2].isEmpty())
        return std::nullopt;
    entry.reason = fields[2];
    return entry;
}

// Always writes four fields; an empty note leaves a tab at the end, which parse() accepts.
QString CorpusEntry::line() const
{
    const QString outcome =
        drawn ? QStringLiteral("drawn %1x%2").arg(size.width()).arg(size.height()) : QStringLiteral("refused");
    return QStringList{name, outcome, drawn ? fingerprint.text() : reason, note}.join(u'\t');
}
