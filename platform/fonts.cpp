// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QStringList>

QFont designFont(DesignFace face, qreal points, bool bold)
{
    QFont font;
    // The plain face is Liberation Sans: narrow enough that the design's long captions wrap
    // inside their boxes (DejaVu Sans, wider and taller, needs a line more than the box
    // holds). The wide face is DejaVu Sans. Each falls back to the other, then to any
    // sans-serif face with the letters.
    if (face == DesignFace::SansSerif)
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    else
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}
