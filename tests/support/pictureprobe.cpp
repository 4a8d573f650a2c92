// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictureprobe.h"

#include <cstdlib>

namespace {

QString describe(QRgb c)
{
    return QStringLiteral("#%1").arg(c, 8, 16, QLatin1Char('0'));
}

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
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (near(image.pixel(x, y), colour))
                return true;
    return false;
}
