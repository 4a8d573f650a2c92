// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours.h"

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

QColor captionColourOn(const QColor &back)
{
    // Contrast ratios against black and white: (L1 + 0.05) / (L2 + 0.05).
    const double luminance = relativeLuminance(back);
    const double onBlack = (luminance + 0.05) / 0.05;
    const double onWhite = 1.05 / (luminance + 0.05);
    return onWhite > onBlack ? QColor(Qt::white) : QColor(Qt::black);
}
