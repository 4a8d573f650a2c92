// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/caps.h"

#include <QString>

namespace metafile::messages {

// A number as Russian text writes it: from five digits on, in groups of three parted by a
// no-break space, so that the group never ends a line ("16 384", "67 108 864"; "4096").
inline QString russianDigits(qint64 number)
{
    QString digits = QString::number(number);
    const qsizetype firstDigit = number < 0 ? 1 : 0;
    if (digits.size() - firstDigit < 5)
        return digits;
    for (qsizetype at = digits.size() - 3; at > firstDigit; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}

// Why a metafile is not shown, as the user reads it after the file's name.
inline QString notMetafile()
{
    return QStringLiteral("это не метафайл");
}
inline QString badHeader()
{
    return QStringLiteral("файл повреждён: заголовок метафайла неполон или неверен");
}
inline QString noSize()
{
    return QStringLiteral("в метафайле не указан размер рисунка");
}
inline QString tooLarge()
{
    return QStringLiteral("рисунок слишком велик: больше %1 точек по стороне или %2 точек всего")
        .arg(russianDigits(MaxSide), russianDigits(MaxPixels));
}
inline QString nothingDrawn()
{
    return QStringLiteral("в метафайле нет ни одной видимой фигуры, рисовать нечего");
}
inline QString brokenBeforeDrawing()
{
    return QStringLiteral("файл повреждён: он обрывается раньше, чем нарисована хоть одна фигура");
}
inline QString tooMuchBeforeDrawing()
{
    return QStringLiteral("рисовать его слишком долго: за отведённое время не нарисовано ни одной фигуры");
}

// Why a metafile is shown only in part, as the user reads it after the file's name.
inline QString tooMuchToDraw()
{
    return QStringLiteral(
        "рисовать его целиком слишком долго, показаны только фигуры, нарисованные за отведённое время");
}
// Painting is bounded by the work it counts; this is the far net behind that count, which
// only a machine many times slower or busier than usual reaches. It says so, since the same
// file may then show more another time.
inline QString outOfTime()
{
    return QStringLiteral("рисование прервано по времени: за несколько секунд успела нарисоваться только часть фигур");
}
inline QString outOfTimeBeforeDrawing()
{
    return QStringLiteral("рисование прервано по времени: за несколько секунд не нарисовано ни одной фигуры");
}
inline QString brokenAfterDrawing()
{
    return QStringLiteral("файл повреждён: он обрывается после того, как нарисована только часть фигур");
}

inline QString noMemory()
{
    return QStringLiteral("не хватает памяти для рисунка");
}

} // namespace metafile::messages
