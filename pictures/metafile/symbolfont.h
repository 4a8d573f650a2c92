// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/devicecontext.h"

#include <QByteArrayView>
#include <QString>

// The Symbol font keeps Greek letters and mathematical signs (α, π, ×, ≤, ∠, ⊥, °…) at
// byte values of its own, where other fonts have Latin letters; the equations and figures
// of Office documents write them so. Where no Symbol font of that encoding is at hand,
// the text is only right as the Unicode characters those bytes stand for.
namespace metafile {

// Whether text in this context's font is in the Symbol font's own encoding.
bool usesSymbolEncoding(const DeviceContext &dc);

// Bytes of a text record as text: in the Symbol font's encoding where the font is Symbol,
// else in the font's character set.
QString decodeFontText(QByteArrayView bytes, const DeviceContext &dc);

// The face that draws the Symbol font's text once it is Unicode: a serif face, as Symbol's
// letters are, whose family has the Greek letters and the mathematical signs.
inline QString symbolStandInFace()
{
    return QStringLiteral("serif");
}

// Wide text as the Symbol font draws it: its bytes come as U+F020 to U+F0FF, the private
// characters a symbol font is mapped to, or as the bytes themselves; others stay as they are.
QString symbolTextAsUnicode(const QString &text);

} // namespace metafile
