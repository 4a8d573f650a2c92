// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/pictureprobe.h"

#include "pictures/metafile/metafile.h"

#include <cstdlib>

namespace {

// Checks rendered pictures against expected pixels and reports in text, where an empty string
// means nothing was wrong. A picture that is missing or shown only in part is reported before its
// pixels are looked at, so probes run on a whole picture alone. The cut check renders the whole
// file first and holds the result of each shorter prefix against it.
QString describe(QRgb c)
{
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
}

// Two fully transparent pixels match whatever their colour channels hold. Otherwise each channel
// may be off by 8: 0xFFF70808 still passes for 0xFFFF0000.
bool near(QRgb a, QRgb b)
{
    if (qAlpha(a) == 0 && qAlpha(b) == 0)
        return true;
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8
           && std::abs(qBlue(a) - qBlue(b)) <= 8 && std::abs(qAlpha(a) - qAlpha(b)) <= 8;
}

} // namespace

QString checkProbes(const QImage &image, const QList<Probe> &probes)
{
    QString problems;
    for (const Probe &p : probes) {
        if (!image.rect().contains(p.at)) {
            problems += QStringLiteral("(%1,%2) is outside the picture; ").arg(p.at.x()).arg(p.at.y());
            continue;
        }
        const QRgb actual = image.pixel(p.at);
        // Unlike near(), this is exact, except that a probe with alpha 0 accepts a transparent
        // pixel of any colour.
        const bool same = qAlpha(p.colour) == 0 ? qAlpha(actual) == 0 : actual == p.colour;
        if (!same)
            problems += QStringLiteral("(%1,%2) is %3, not %4; ")
                            .arg(p.at.x())
                            .arg(p.at.y())
                            .arg(describe(actual), describe(p.colour));
    }
    return problems;
}

bool hasColourIn(const QImage &image, QRect box, QRgb colour)
{
    // Clipping keeps pixel() within the image; a box wholly outside leaves an empty rectangle, so
    // the loops do not run and the answer is false.
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (near(image.pixel(x, y), colour))
                return true;
    return false;
}

QString renderProblems(const QByteArray &metafile, const QList<Probe> &probes)
{
    const metafile::Picture picture = metafile::render(metafile);
    if (picture.image.isNull())
        return QStringLiteral("no picture: ") + picture.error;
    if (!picture.notice.isEmpty())
        return QStringLiteral("shown only in part: ") + picture.notice;
    return checkProbes(picture.image, probes);
}

QString cutProblems(const QByteArray &data, int step)
{
    const QImage whole = metafile::render(data).image;
    const QSize full = whole.size();
    if (!full.isValid())
        return QStringLiteral("the whole file gives no picture");
    // The step must be positive or the loop would not end. Ten bytes with step 4 are cut at 0, 4
    // and 8.
    for (qsizetype cut = 0; cut < data.size(); cut += step) {
        const metafile::Picture picture = metafile::render(data.left(cut));
        // Equal flags mean either neither picture nor reason, or both at once.
        if (picture.image.isNull() == picture.error.isEmpty())
            return QStringLiteral("cut at %1: picture and reason disagree").arg(cut);
        if (!picture.image.isNull() && picture.image.size() != full)
            return QStringLiteral("cut at %1: the picture changed its size").arg(cut);
        // A cut picture that lacks anything says so; one cut inside its end record lacks
        // nothing. A refusal has nothing to be shown in part.
        if (picture.image.isNull() ? !picture.notice.isEmpty() : picture.notice.isEmpty() && picture.image != whole)
            return QStringLiteral("cut at %1: the notice is «%2»").arg(cut).arg(picture.notice);
    }
    return {};
}
