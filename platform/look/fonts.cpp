// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/look/fonts.h"

#include <QStringList>

QFont designFont(DesignFace face, qreal points, bool bold)
{
    QFont font;
    // The plain face is Liberation Sans: narrow enough that the design's long captions wrap
    // inside their boxes (DejaVu Sans, wider and taller, needs a line more than the box
    // holds). It is named alone: a second family makes Qt sort every fallback face for it
    // as each size is first drawn, and most of the window's captions are drawn in it at
    // start. Where it is missing, fontconfig's sans-serif face takes its place, which is
    // DejaVu Sans on Debian. The wide face is DejaVu Sans, first drawn when a formula is
    // shown; it falls back to Liberation Sans, then to any sans-serif face with the letters.
    if (face == DesignFace::SansSerif)
        font.setFamily(QStringLiteral("Liberation Sans"));
    else
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}
