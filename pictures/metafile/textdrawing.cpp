// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/textdrawing.h"

#include "pictures/metafile/gdinumbers.h"

#include <QFontMetricsF>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace metafile {

// Turns text record bytes into a string, works out how the run lies in picture pixels, and paints
// it. layOutText measures about a reference point at the origin, so a layout says nothing of where
// it will be drawn; drawText moves the painter to the real point and turns it there. Both must be
// given the same string, because the layout's offsets are indexed by its UTF-16 units.
QString decodeText(QByteArrayView bytes, int charset)
{
    const char *name = nullptr;
    switch (charset) {
    case gdi::ANSI_CHARSET: name = "windows-1252"; break;
    // Latin-1 keeps a byte's value as the character number, so 0x61 stays U+0061 and one byte
    // gives one character.
    case gdi::SYMBOL_CHARSET: return QString::fromLatin1(bytes);
    case gdi::MAC_CHARSET: name = "macintosh"; break;
    case gdi::SHIFTJIS_CHARSET: name = "Shift_JIS"; break;
    case gdi::HANGUL_CHARSET: name = "windows-949"; break;
    case gdi::GB2312_CHARSET: name = "GBK"; break;
    case gdi::CHINESEBIG5_CHARSET: name = "Big5"; break;
    case gdi::GREEK_CHARSET: name = "windows-1253"; break;
    case gdi::TURKISH_CHARSET: name = "windows-1254"; break;
    case gdi::VIETNAMESE_CHARSET: name = "windows-1258"; break;
    case gdi::HEBREW_CHARSET: name = "windows-1255"; break;
    case gdi::ARABIC_CHARSET: name = "windows-1256"; break;
    case gdi::BALTIC_CHARSET: name = "windows-1257"; break;
    case gdi::THAI_CHARSET: name = "windows-874"; break;
    case gdi::EASTEUROPE_CHARSET: name = "windows-1250"; break;
    case gdi::OEM_CHARSET: name = "IBM866"; break;
    default: name = "windows-1251"; break; // the system's own set on the computers these come from
    }
    QStringDecoder decoder(name);
    // Which character sets a decoder exists for depends on how Qt was built; Latin-1 keeps the
    // text one character per byte where this one is lacking.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder(bytes);
}

QString withoutUnshowable(QString text)
{
    // Characters are replaced in place and the length stays the same, so advances counted against
    // the text still fit it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (pair) {
            if (QChar::isNonCharacter(QChar::surrogateToUcs4(c, text[i + 1]))) {
                text[i] = u' ';
                text[i + 1] = u' ';
            }
            // Steps over the low half; looked at alone, it would count as a lone surrogate and
            // half of a good pair would be blanked.
            ++i;
        } else if (c.isSurrogate() || c.isNonCharacter() || c.category() == QChar::Other_Control) {
            text[i] = u' ';
        }
    }
    return text;
}

TextLayout layOutText(const QString &text, const QList<double> &advances, const DeviceContext &dc,
                      const QTransform &toPixels)
{
    const QTransform &t = toPixels;
    TextLayout layout;
    // The lengths of the mapped unit vectors: they stay positive when the mapping mirrors or
    // turns, so an m11 of -2 with m12 0 gives 2.
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    layout.scaleX = sx;
    const Font &wanted = dc.font;
    // No font, or a height of 0, ends as 16 pixels. At a scale of 0.5 a height of -40 gives 20
    // pixels and +40 gives 17.
    const double height = dc.hasFont ? wanted.height : 0;
    // A positive height is the whole character cell, of which the letters take about 0.85.
    const double pixels = height == 0 ? 16 : std::abs(height) * sy * (height > 0 ? 0.85 : 1.0);
    QFont &font = layout.font;
    if (!wanted.face.isEmpty())
        font.setFamily(wanted.face);
    font.setPixelSize(int(std::clamp(std::round(pixels), 1.0, 2048.0)));
    font.setWeight(QFont::Weight(std::clamp(wanted.weight == 0 ? 400 : wanted.weight, 100, 900)));
    font.setItalic(wanted.italic);
    font.setUnderline(wanted.underline);
    font.setStrikeOut(wanted.strikeOut);
    const QFontMetricsF metrics(font);
    layout.ascent = metrics.ascent();
    layout.descent = metrics.descent();
    layout.height = metrics.height();

    // Each character at its own advance when the record gives them, as the writer laid out.
    double width = 0;
    layout.spaced = !advances.isEmpty();
    // Advances of 10, 20 and 5 at a scale of 2 give offsets 0, 20 and 60 and a width of 70.
    // Characters beyond the end of the list add no width.
    for (qsizetype i = 0; i < text.size(); ++i) {
        layout.offsets.append(width);
        width += layout.spaced ? (i < advances.size() ? advances[i] * sx : 0) : 0;
    }
    if (!layout.spaced)
        width = metrics.horizontalAdvance(text);
    layout.width = width;

    double x = 0;
    switch (dc.textAlign & gdi::TA_HORIZONTAL) {
    case gdi::TA_CENTER: x = -width / 2; break;
    case gdi::TA_RIGHT: x = -width; break;
    default: break;
    }
    // Picture y grows downwards, so text hanging from its top has its baseline one ascent below
    // the reference point.
    double y = 0;
    switch (dc.textAlign & gdi::TA_VERTICAL) {
    case gdi::TA_TOP: y = metrics.ascent(); break;
    case gdi::TA_BOTTOM: y = -metrics.descent(); break;
    default: break;
    }
    layout.start = QPointF(x, y);
    // The escapement turns counter-clockwise in logical units: a mapping whose y grows upwards
    // shows it turning the other way on the picture, as GDI draws an axis label reading upwards.
    const double turn = t.determinant() < 0 ? -1 : 1;
    // The escapement is in tenths of a degree: 900 is a quarter turn.
    layout.angle = turn * wanted.escapement / 10.0 + std::atan2(t.m12(), t.m11()) * 180 / std::numbers::pi;
    return layout;
}

void drawText(QPainter &painter, const TextLayout &layout, const QString &text, QPointF at,
              const std::optional<QRectF> &clip, const DeviceContext &dc)
{
    const double x = layout.start.x(), y = layout.start.y();
    painter.save();
    // The clip is in picture pixels, so it is set before the painter is moved and turned.
    if (clip)
        painter.setClipRect(*clip, Qt::IntersectClip);
    painter.translate(at);
    // QPainter turns clockwise for positive degrees, the layout's angle is counter-clockwise.
    painter.rotate(-layout.angle);
    painter.setFont(layout.font);
    painter.setPen(dc.textColour);
    if (dc.opaqueBackground)
        painter.fillRect(QRectF(x, y - layout.ascent, layout.width, layout.height), dc.backColour);
    if (layout.spaced) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A surrogate pair is drawn whole at its first half's offset; a single half has no
            // glyph.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            painter.drawText(QPointF(x + layout.offsets[i], y), text.mid(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
        }
    } else {
        painter.drawText(QPointF(x, y), text);
    }
    painter.restore();
}

} // namespace metafile
