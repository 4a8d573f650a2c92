// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/pictureformats.h"

#include <algorithm>

namespace {

// Holds the table of picture formats and derives the reader check, the refusal text and the file
// dialog's filters from it. The functions keep no state and walk the rows afresh on each call, so
// row order sets the order of names and filters.
constexpr PictureFormat Formats[] = {
    // name    reader   patterns           group
    {u"BMP", "bmp", u"*.bmp", u"Точечные рисунки"},
    {u"JPEG", "jpeg", u"*.jpg *.jpeg", u"Фотографии JPEG"},
    {u"PNG", "png", u"*.png", u""},
    {u"GIF", "gif", u"*.gif", u""},
    {u"WMF", "", u"*.wmf", u"Метафайлы"},
    {u"EMF", "", u"*.emf", u"Метафайлы"},
};

} // namespace

std::span<const PictureFormat> shownPictureFormats()
{
    return Formats;
}

bool isShownReaderFormat(QByteArrayView readerFormat)
{
    // The WMF and EMF rows have an empty reader, so an empty format would otherwise match them.
    return !readerFormat.isEmpty() && std::any_of(std::begin(Formats), std::end(Formats), [&](const PictureFormat &f) {
        return f.readerFormat == readerFormat;
    });
}

QString notAPictureReason()
{
    QStringList names;
    for (const PictureFormat &format : Formats)
        names.append(format.name.toString());
    // Taken off so that "или" precedes it alone; this needs at least one row.
    const QString last = names.takeLast();
    return QStringLiteral("это не рисунок %1 или %2").arg(names.join(QStringLiteral(", ")), last);
}

QStringList pictureFileFilters()
{
    QStringList all;
    QStringList groups;
    QStringList groupPatterns;
    for (const PictureFormat &format : Formats) {
        all.append(format.patterns.toString());
        if (format.group.isEmpty())
            continue;
        const QString group = format.group.toString();
        // An index here is also the group's index in groupPatterns: EMF finds the entry WMF added
        // and makes it "*.wmf *.emf".
        const qsizetype at = groups.indexOf(group);
        if (at < 0) {
            groups.append(group);
            groupPatterns.append(format.patterns.toString());
        } else {
            groupPatterns[at] += u' ' + format.patterns.toString();
        }
    }
    QStringList filters{QStringLiteral("Рисунки (%1)").arg(all.join(u' '))};
    for (qsizetype i = 0; i < groups.size(); ++i)
        filters.append(QStringLiteral("%1 (%2)").arg(groups[i], groupPatterns[i]));
    filters.append(QStringLiteral("Все файлы (*)"));
    return filters;
}
