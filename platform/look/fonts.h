// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

// The two faces the design names, both with Cyrillic letters.
enum class DesignFace {
    SansSerif,          // a plain sans-serif screen face
    ReferenceSansSerif, // a wide sans-serif face
};

QFont designFont(DesignFace face, qreal points, bool bold = false);
