// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QStringList>

#include <span>

// Reads the drawings back from the marks layer: one point in the middle of every edge of
// every sketch, in pixels of the client area (a twip is 1/15 of a pixel).
namespace sketchprobe {

inline const QColor Red(255, 0, 0);
inline const QColor Blue(0, 0, 255);
inline const QColor Green(0, 255, 0);
inline const QColor NearBlack(4, 0, 0);
inline const QColor DiscFill(0xC0, 0, 0);

struct Probe {
    QPoint point;
    const char *edge;
};

inline constexpr Probe Parallelogram[] = {
    {{116, 312}, "top"}, {{156, 336}, "right side"}, {{76, 360}, "bottom"}, {{36, 336}, "left side"}};
inline constexpr Probe TrapezoidTop[] = {{{592, 112}, "top"}};
inline constexpr Probe TrapezoidRest[] = {{{656, 144}, "right leg"}, {{596, 176}, "bottom"}, {{532, 144}, "left leg"}};
inline constexpr Probe Triangle[] = {{{644, 236}, "right side"}, {{568, 236}, "left side"}, {{604, 272}, "base"}};
// Inside the disc of every radius from 1 up, at its centre (1840, 6800).
inline constexpr QPoint DiscCentre{122, 453};

inline QColor colourAt(const QImage &marks, QPoint point)
{
    if (marks.isNull() || !marks.rect().contains(point))
        return QColor(Qt::transparent);
    return marks.pixelColor(point);
}

inline bool all(const QImage &marks, std::span<const Probe> probes, const QColor &colour)
{
    for (const Probe &probe : probes) {
        if (colourAt(marks, probe.point) != colour)
            return false;
    }
    return true;
}

inline bool none(const QImage &marks, std::span<const Probe> probes)
{
    for (const Probe &probe : probes) {
        if (colourAt(marks, probe.point).alpha() != 0)
            return false;
    }
    return true;
}

// Which sketches the marks show whole, and anything half drawn, by name.
inline QStringList drawn(const QImage &marks)
{
    QStringList names;
    const auto sketch = [&](const char *name, std::span<const Probe> probes, const QColor &colour) {
        if (all(marks, probes, colour))
            names.append(QString::fromLatin1(name));
        else if (!none(marks, probes))
            names.append(QStringLiteral("part of the %1").arg(QString::fromLatin1(name)));
    };
    sketch("parallelogram", Parallelogram, Red);
    if (all(marks, TrapezoidRest, Blue) && all(marks, TrapezoidTop, Blue))
        names.append(QStringLiteral("trapezoid"));
    else if (all(marks, TrapezoidRest, Blue) && all(marks, TrapezoidTop, NearBlack))
        names.append(QStringLiteral("trapezoid, top near-black"));
    else if (!none(marks, TrapezoidRest) || !none(marks, TrapezoidTop))
        names.append(QStringLiteral("part of the trapezoid"));
    sketch("triangle", Triangle, Green);
    if (colourAt(marks, DiscCentre) == DiscFill)
        names.append(QStringLiteral("disc"));
    else if (colourAt(marks, DiscCentre).alpha() != 0)
        names.append(QStringLiteral("something at the disc's centre"));
    return names;
}

} // namespace sketchprobe
