// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/look/colours.h"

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

// The classic desktop's light grey, the window the design's colours were picked for.
constexpr QRgb ClassicLightGrey = qRgb(0xC0, 0xC0, 0xC0);

// What graphics a user needs to see, and large text, must stand out by at the least.
constexpr double LeastContrast = 3.0;

// The colour steps 255ths of the way from one colour to the other, each channel rounded.
QColor mixed(const QColor &from, const QColor &to, int steps)
{
    const auto channel = [steps](int a, int b) { return a + ((b - a) * steps + (b > a ? 127 : -127)) / 255; };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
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

QColor standingOutFrom(const QColor &back, const QColor &colour, double ratio)
{
    if (contrastRatio(colour, back) >= ratio)
        return colour;
    const QColor end = captionColourOn(back);
    if (contrastRatio(end, back) < ratio)
        return end;
    // Each channel moves towards the end as the steps grow, so the mix comes nearer the end in
    // brightness step by step: the fewest steps that reach the ratio on the end's side of back.
    const double backLuminance = relativeLuminance(back);
    const bool towardsWhite = end == QColor(Qt::white);
    const auto reaches = [&](int steps) {
        const QColor mix = mixed(colour, end, steps);
        const double luminance = relativeLuminance(mix);
        const bool beyondBack = towardsWhite ? luminance > backLuminance : luminance < backLuminance;
        return beyondBack && contrastRatio(mix, back) >= ratio;
    };
    int low = 0;    // does not reach
    int high = 255; // the end itself: reaches
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        if (reaches(middle))
            high = middle;
        else
            low = middle;
    }
    return mixed(colour, end, high);
}

bool keepsDesignColours(const QColor &back)
{
    return relativeLuminance(back) >= relativeLuminance(QColor(ClassicLightGrey));
}

QColor designColourOn(const QColor &back, const QColor &design)
{
    if (keepsDesignColours(back))
        return design;
    const double ratio = std::max(LeastContrast, contrastRatio(design, QColor(ClassicLightGrey)));
    return standingOutFrom(back, design, ratio);
}

QPalette paletteOnBackColour(const QPalette &palette, const QColor &back)
{
    QPalette result = palette;
    result.setColor(QPalette::Window, back);
    result.setColor(QPalette::WindowText, captionColourOn(back));
    if (!keepsDesignColours(palette.color(QPalette::Window))) {
        const QColor fill = standingOutFrom(back, palette.color(QPalette::Base), LeastContrast);
        result.setColor(QPalette::Base, fill);
        result.setColor(QPalette::Text, captionColourOn(fill));
    }
    return result;
}
