// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts.h"

#include <QStringList>

QFont designFont(DesignFace face, qreal points, bool bold)
{
    QFont font;
    // Liberation Sans keeps the narrow metrics the design's boxes were measured with;
    // DejaVu Sans is the wide face. Each falls back to the other, then to any sans-serif.
    if (face == DesignFace::SansSerif)
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    else
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}
