// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours.h"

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
