// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours.h"

#include <algorithm>
#include <cmath>

namespace {

struct ClassicColour {
    SystemColour colour;
    QRgb rgb;
};

// The classic desktop's own values for the colours no palette role stands for.
constexpr ClassicColour ClassicColours[] = {
    {SystemColour::ActiveTitleBar, qRgb(0x00, 0x00, 0x80)},
    {SystemColour::InactiveBorder, qRgb(0xC0, 0xC0, 0xC0)},
    {SystemColour::ApplicationWorkspace, qRgb(0x80, 0x80, 0x80)},
};

// How bright a colour looks, from 0 (black) to 1 (white), as the usual contrast rules measure it.
double relativeLuminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

QColor systemColour(SystemColour colour, const QPalette &palette)
{
    switch (colour) {
    case SystemColour::WindowText:
        return palette.color(QPalette::WindowText);
    case SystemColour::Highlight:
        return palette.color(QPalette::Highlight);
    case SystemColour::ButtonShadow:
        return palette.color(QPalette::Dark);
    default:
        break;
    }
    for (const ClassicColour &classic : ClassicColours) {
        if (classic.colour == colour)
            return QColor(classic.rgb);
    }
    return palette.color(QPalette::Window);
}

double contrastRatio(const QColor &one, const QColor &other)
{
    const double a = relativeLuminance(one);
    const double b = relativeLuminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor captionColourOn(const QColor &back)
{
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    return contrastRatio(back, white) > contrastRatio(back, black) ? white : black;
}
