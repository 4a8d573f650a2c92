// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

// What the loader says of a raster picture, as the user reads it after the file's name:
// why there is none, or why it shows only in part.
namespace picturemessages {

inline QString tooLarge(QSize size)
{
    return QStringLiteral("рисунок слишком велик (%1 × %2 точек), его не прочитать")
        .arg(size.width())
        .arg(size.height());
}
inline QString nothingRead()
{
    return QStringLiteral("рисунок повреждён, из него ничего не удалось прочитать");
}

// Beside a picture: the file ends before its last pixel, and what was read is shown.
inline QString cutShort()
{
    return QStringLiteral("файл повреждён: он обрывается, не дойдя до конца рисунка");
}

// Beside a picture: reading all of it would take too long, and what was read is shown.
inline QString readingCut()
{
    return QStringLiteral("читать его целиком слишком долго, показана только прочитанная часть");
}

} // namespace picturemessages
