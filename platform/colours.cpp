// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours.h"

#include <algorithm>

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

// x to the power 2.4 for x in (0, 1]: x² times the square of x's fifth root, the root found
// by Newton's steps, which come down to it from 1 and stop where they no longer come down.
// Within a few units in the last place of std::pow, and the window's first frame, which
// picks its captions' colours, runs no code of the floating-point library, whose power
// tables would otherwise be read into memory for these few colours.
double powerTwoPointFour(double x)
{
    double root = 1.0;
    for (int step = 0; step < 64; ++step) {
        const double fourth = root * root * root * root;
        const double next = (4 * root + x / fourth) / 5;
        if (!(next < root))
            break;
        root = next;
    }
    return x * x * root * root;
}

// How bright a colour looks, from 0 (black) to 1 (white), as the usual contrast rules measure it.
double relativeLuminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : powerTwoPointFour((channel + 0.055) / 1.055);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

QColor systemColour(SystemColour colour, const QPalette &palette)
{
    switch (colour) {
    case SystemColour::WindowText: return palette.color(QPalette::WindowText);
    case SystemColour::Highlight: return palette.color(QPalette::Highlight);
    case SystemColour::ButtonShadow: return palette.color(QPalette::Dark);
    default: break;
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
