// SPDX-License-Identifier: GPL-3.0-or-later
// The EMF+ records that draw text: DrawString lays a string out in a box, DrawDriverString
// places each glyph where the record says.
#include "pictures/metafile/emfplusplayer.h"

#include "pictures/metafile/caps.h"
#include "pictures/metafile/emfplusfields.h"
#include "pictures/metafile/geometryclipping.h"
#include "pictures/metafile/textdrawing.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace metafile {
namespace {

using emfplus::finiteField;

// How a transform turns and mirrors, without its scale: text is set at its size in pixels
// and only turned, since a glyph squeezed or blown up by a transform is a picture of its
// own that the font rasterizer makes whole, and it fails on extreme ones.
QTransform upright(const QTransform &t)
{
    const double angle = std::atan2(t.m12(), t.m11()) * 180 / std::numbers::pi;
    QTransform turn;
    turn.rotate(std::isfinite(angle) ? angle : 0);
    if (t.determinant() < 0)
        turn.scale(1, -1);
    return turn;
}

// Where a string format puts its text in the layout box.
int alignmentOf(const PlusStringFormat *format)
{
    int align = 0;
    switch (format ? format->alignment : emfplus::Near) {
    case emfplus::Center: align |= Qt::AlignHCenter; break;
    case emfplus::Far: align |= Qt::AlignRight; break;
    default: align |= Qt::AlignLeft; break;
    }
    switch (format ? format->lineAlignment : emfplus::Near) {
    case emfplus::Center: align |= Qt::AlignVCenter; break;
    case emfplus::Far: align |= Qt::AlignBottom; break;
    default: align |= Qt::AlignTop; break;
    }
    return align;
}

} // namespace

std::optional<EmfPlusPlayer::TextStyle> EmfPlusPlayer::textStyle(std::uint16_t flags, RecordReader &r)
{
    const PlusFont *font = objectAt<PlusFont>(emfplus::objectIdOf(flags));
    const std::uint32_t brushValue = r.u32();
    if (!r.ok() || !font || !m_canvas.plusPaintable())
        return std::nullopt;
    const QBrush brush = brushFor(flags, brushValue);
    const QTransform t = total();
    const double s = std::sqrt(std::abs(t.determinant()));
    if (!isFinite(t) || !(s > 0))
        return std::nullopt;
    // The font's size in world units, then in pixels of the picture.
    const double pageFactor = m_state.pageScale * unitScale(m_state.pageUnit, true);
    const double em =
        font->unit <= emfplus::Display ? font->emSize : font->emSize * unitScale(font->unit, true) / pageFactor;
    const double pixels = em * s;
    if (!std::isfinite(pixels) || pixels < 0.5)
        return std::nullopt;
    QFont qfont;
    if (!font->family.isEmpty())
        qfont.setFamily(font->family);
    qfont.setPixelSize(int(std::clamp(std::round(pixels), 1.0, 2048.0)));
    qfont.setBold(font->bold);
    qfont.setItalic(font->italic);
    qfont.setUnderline(font->underline);
    qfont.setStrikeOut(font->strikeOut);
    return TextStyle{qfont, brush, t, s};
}

void EmfPlusPlayer::paintText(const TextStyle &style, qsizetype characters, const QRectF &bounds,
                              const std::function<void(QPainter &)> &draw)
{
    const QRectF picture(QPointF(0, 0), QSizeF(m_canvas.plusSize()));
    if (!bounds.intersects(picture.adjusted(-8, -8, 8, 8))
        || !m_canvas.plusSpend(4 * RecordWork + PointWork * characters + area(bounds & picture)))
        return;
    m_canvas.plusPaint(paintClip(), [&](QPainter &painter) {
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(style.font);
        painter.setPen(QPen(style.brush, 1));
        draw(painter);
    });
    m_canvas.plusDrawn(bounds & picture);
}

void EmfPlusPlayer::drawString(std::uint16_t flags, RecordReader &r)
{
    const std::optional<TextStyle> style = textStyle(flags, r);
    if (!style)
        return;
    const std::uint32_t formatId = r.u32();
    const qint64 length = r.u32();
    const QRectF layout = EmfPlusObjects::rect(r, false);
    const QByteArrayView chars = r.bytes(std::min<qint64>(length, emfplus::MaxStringLength) * 2);
    if (!r.ok())
        return;
    const QString text =
        withoutUnshowable(QString::fromUtf16(reinterpret_cast<const char16_t *>(chars.data()), chars.size() / 2));
    const PlusStringFormat *format = objectAt<PlusStringFormat>(formatId);
    int align = alignmentOf(format);
    // The box at its corner on the picture, turned as the world turns it, in pixels.
    const QTransform &t = style->total;
    const double s = style->scale;
    const QPointF corner = clampPoint(t.map(layout.topLeft()));
    QRectF box(0, 0, std::clamp(layout.width() * s, 0.0, MaxCoordinate),
               std::clamp(layout.height() * s, 0.0, MaxCoordinate));
    const bool unbounded = !(box.width() > 0) || !(box.height() > 0);
    if (unbounded) {
        const QFontMetricsF metrics(style->font);
        box.setSize(QSizeF(metrics.horizontalAdvance(text) + 1, metrics.height() * (text.count(u'\n') + 1)));
    } else if (!(format && format->noWrap)) {
        align |= Qt::TextWordWrap;
    }
    const QTransform toPicture = QTransform::fromTranslate(corner.x(), corner.y()) * upright(t);
    paintText(*style, text.size(), toPicture.mapRect(box), [&](QPainter &painter) {
        painter.setTransform(toPicture);
        painter.drawText(box, align, text);
    });
}

void EmfPlusPlayer::drawDriverString(std::uint16_t flags, RecordReader &r)
{
    const std::optional<TextStyle> style = textStyle(flags, r);
    if (!style)
        return;
    const std::uint32_t options = r.u32();
    const std::uint32_t matrixPresent = r.u32();
    const qint64 count = r.u32();
    if (!r.ok() || count <= 0 || count > emfplus::MaxStringLength || count * emfplus::DriverGlyphSize > r.remaining())
        return;
    QString text;
    for (qint64 i = 0; i < count; ++i)
        text.append(QChar(r.u16()));
    text = withoutUnshowable(text);
    QList<QPointF> positions;
    for (qint64 i = 0; i < count; ++i) {
        const double x = finiteField(r.f32());
        positions.append(QPointF(x, finiteField(r.f32())));
    }
    QTransform extra;
    if (matrixPresent)
        extra = emfplus::readTransform(r);
    // Glyph numbers of the font are no characters; only a string given as characters is drawn.
    if (!r.ok() || !(options & emfplus::CmapLookup))
        return;
    // Each glyph at its own place on the picture, the letters turned as the world turns them.
    const QTransform full = extra * style->total;
    const QTransform turn = upright(full);
    const QTransform back = turn.inverted();
    QList<QPointF> at;
    QRectF bounds;
    for (const QPointF &p : positions) {
        at.append(back.map(clampPoint(full.map(p))));
        bounds |= QRectF(clampPoint(full.map(p)), QSizeF(1, 1));
    }
    // Else the first position and the font's own advances.
    const bool each = !(options & emfplus::RealizedAdvance);
    const QFontMetricsF metrics(style->font);
    const double reach = metrics.height() + (each ? metrics.maxWidth() : metrics.horizontalAdvance(text));
    bounds.adjust(-reach, -reach, reach, reach);
    paintText(*style, text.size(), bounds, [&](QPainter &painter) {
        painter.setTransform(turn);
        if (each) {
            for (qsizetype i = 0; i < text.size(); ++i)
                painter.drawText(at[i], QString(text[i]));
        } else {
            painter.drawText(at[0], text);
        }
    });
}

} // namespace metafile
