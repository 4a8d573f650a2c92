// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the design's fonts could be drawn without OpenType shaping (QFont::PreferNoShaping,
// which spares HarfBuzz its work) and look the same to the pixel: every pair of the letters,
// digits and signs a pupil sees or types, drawn in each of the design's fonts and sizes with
// the shaper and without it. The pairs that differ are listed, and of them those that still
// differ with kerning off on both sides (ligatures and other substitutions rather than kerning).
//
//   QT_QPA_PLATFORM=offscreen shapingpairs
//
// Exit status 0 when every pair draws alike, 1 when some differ, 2 when the pictures do not
// show kerning at all (then the comparison proves nothing).
#include "platform/look/fonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// Cyrillic and Latin letters of both cases, the digits, and the signs of the captions,
// formulas, messages and numbers (the decimal comma, exponents, signs).
QString charactersShown()
{
    QString shown;
    for (char16_t c = u'А'; c <= u'я'; ++c)
        shown += QChar(c);
    shown += QStringView(u"Ёё");
    for (char c = 'A'; c <= 'Z'; ++c)
        shown += QLatin1Char(c);
    for (char c = 'a'; c <= 'z'; ++c)
        shown += QLatin1Char(c);
    for (char c = '0'; c <= '9'; ++c)
        shown += QLatin1Char(c);
    shown += QStringView(u" ,.-+()*/=:;!?\"'%«»—");
    return shown;
}

struct DesignSize {
    const char *use;
    DesignFace face;
    qreal points;
    bool bold;
};

constexpr DesignSize DesignSizes[] = {
    {"captions", DesignFace::SansSerif, 13.5, false},
    {"the long caption", DesignFace::SansSerif, 12, true},
    {"boxes and buttons", DesignFace::SansSerif, 9.75, false},
    {"the formula", DesignFace::ReferenceSansSerif, 14.25, false},
    {"about the author", DesignFace::SansSerif, 24, false},
};

QFont shapedOrNot(QFont font, bool shaped, bool kerned)
{
    const auto strategy = font.styleStrategy();
    font.setStyleStrategy(
        QFont::StyleStrategy(shaped ? strategy & ~QFont::PreferNoShaping : strategy | QFont::PreferNoShaping));
    font.setKerning(kerned);
    return font;
}

QImage drawn(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 2 * metrics.height(), 2 * metrics.height(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(metrics.height(), 1.5 * metrics.height()), text);
    return image;
}

bool drawnAlike(const QString &text, const QFont &font, bool kerned)
{
    return drawn(text, shapedOrNot(font, true, kerned)) == drawn(text, shapedOrNot(font, false, kerned));
}

// One line for each first character, "ab₁ab₂…", holds every pair either way round; only where
// a line differs are its pairs drawn alone. A line may differ where no pair alone does, either
// way round (positions rounded apart along a long line): it is named then.
QStringList differingPairs(const QFont &font, bool kerned)
{
    const QString shown = charactersShown();
    QStringList differing;
    for (const QChar first : shown) {
        QString line;
        for (const QChar second : shown)
            line += QString(first) + second;
        if (drawnAlike(line, font, kerned))
            continue;
        bool pairDiffers = false;
        for (const QChar second : shown) {
            const QString pair = QString(first) + second;
            if (!drawnAlike(pair, font, kerned)) {
                differing += QLatin1Char('"') + pair + QLatin1Char('"');
                pairDiffers = true;
            }
            // A pair the other way round is listed in the line of its own first character.
            pairDiffers = pairDiffers || !drawnAlike(QString(second) + first, font, kerned);
        }
        if (!pairDiffers)
            differing += QStringLiteral("(the line of \"%1\")").arg(first);
    }
    return differing;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    const QFont sample = designFont(DesignFace::SansSerif, 24);
    const QString kernedPairs = QStringLiteral("AVATAYTaToТоГа");
    if (drawn(kernedPairs, shapedOrNot(sample, true, true)) == drawn(kernedPairs, shapedOrNot(sample, true, false))) {
        std::printf("kerning changes nothing in these pictures: the comparison shows nothing\n");
        return 2;
    }

    const int pairs = int(charactersShown().size() * charactersShown().size());
    bool alike = true;
    for (const DesignSize &size : DesignSizes) {
        const QFont font = designFont(size.face, size.points, size.bold);
        const QStringList differing = differingPairs(font, true);
        const auto pairsDiffering = std::count_if(differing.cbegin(), differing.cend(),
                                                  [](const QString &entry) { return entry.startsWith(u'"'); });
        std::printf("%s, %s %g%s: %lld of %d pairs differ without the shaper\n", size.use, qPrintable(font.family()),
                    size.points, size.bold ? " bold" : "", static_cast<long long>(pairsDiffering), pairs);
        if (differing.isEmpty())
            continue;
        alike = false;
        std::printf("  %s\n", qPrintable(differing.join(QLatin1Char(' '))));
        const QStringList unkerned = differingPairs(font, false);
        std::printf("  with kerning off on both sides: %lld differ%s%s\n", static_cast<long long>(unkerned.size()),
                    unkerned.isEmpty() ? "" : ": ", qPrintable(unkerned.join(QLatin1Char(' '))));
    }
    return alike ? 0 : 1;
}
