// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/formlayout.h"

#include "calc/panel.h"

namespace formlayout {

namespace {

using enum Kind;
using enum Font;

// Constant tables that MainWindow reads through the spans below to build its controls, line, menu
// and focus order; the names tie them together, since they become Qt object names and are looked
// up as such. Rows are created top to bottom and buddies are set in a second pass, so a label may
// name a box further down. A name changed here must change in TabOrder and in MainWindow's lookups
// too. At 15 twips per pixel, txtSt1 starts 2640 / 15 = 176 pixels from the left.
constexpr ControlRow Controls[] = {
    // name       kind           caption                left  top   width height font               back colour
    {"Label1", Label, u"   сторона  a", 240, 120, 1935, 495, SansSerif13_5, {}, {}, "txtSt1"},
    {"Label2", Label, u"   сторона   b", 240, 840, 1935, 615, SansSerif13_5, {}, {}, "txtSt2"},
    {"Label3", Label, u"   высота   h ", 120, 1680, 2055, 495, SansSerif13_5, {}, {}, "txtSt3"},
    {"Label4", Label, u"угол в градусах", 120, 2400, 2295, 615, SansSerif13_5, {}, {}, "Text1"},
    {"Label6", Label, u"минуты", 360, 3240, 1575, 495, SansSerif13_5, {}, {}, "Text2"},
    {"txtSt1", TextBox, u"0", 2640, 0, 855, 615, Default, {}, u"сторона a"},
    {"txtSt2", TextBox, u"0", 2640, 720, 855, 615, Default, {}, u"сторона b"},
    {"txtSt3", TextBox, u"0", 2640, 1560, 855, 615, Default, {}, u"высота h"},
    {"Text1", TextBox, u"0", 2640, 2400, 855, 615, Default, {}, u"угол в градусах"},
    {"Text2", TextBox, u"0", 2640, 3240, 855, 615, Default, {}, u"минуты"},
    {"Option1", OptionButton, u"прямоугольник", 4320, 120, 2775, 615, SansSerif13_5, SystemColour::ActiveTitleBar},
    {"Option3", OptionButton, u"трапеция", 4320, 960, 2775, 615, SansSerif13_5, SystemColour::Highlight},
    {"Option4", OptionButton, u"ромб", 4320, 1680, 2775, 615, SansSerif13_5, SystemColour::Highlight},
    {"Option2", OptionButton, u"параллелограмм", 4320, 2400, 2775, 615, SansSerif13_5, SystemColour::Highlight},
    {"Option8", OptionButton, u"площадь треугольника , используя угол между сторонами", 4320, 3120, 2775, 1335,
     SansSerif12Bold, SystemColour::ApplicationWorkspace},
    {"Option5", OptionButton, u"треугольник", 4320, 4560, 2775, 495, SansSerif13_5, SystemColour::ApplicationWorkspace},
    {"Option7", OptionButton, u"круг", 4320, 5160, 2775, 615, SansSerif13_5, SystemColour::InactiveBorder},
    {"Option6", OptionButton, u"площадь треугольника по формуле Герона", 3120, 5880, 3975, 615, SansSerif13_5,
     SystemColour::ButtonShadow},
    {"Label5", Label, CaptionAtStart, 7680, 4680, 3855, 1695, ReferenceSansSerif14_25, {}},
    {"txtRes", TextBox, u"", 8640, 6720, 1575, 615, Default, {}, u"площадь"},
    {"cmdRes", CommandButton, u"построение", 6600, 7920, 1335, 615, Default, {}},
    {"Command1", CommandButton, u"очистить", 8400, 7920, 1095, 615, Default, {}},
    {"cmdExit", CommandButton, u"выход", 9960, 7920, 1215, 615, Default, {}},
    {"Shape1", Shape, u"", 9600, 0, 1815, 1695, Default, {}},
};

// The one line control that shows; it lies on the parallelogram sketch's bottom edge.
constexpr LineRow Lines[] = {
    {"Line2", 1920, 5400, 1680, 5400},
};

// Order matters: createMenu adds each Item to the last DropDown it met, so Dei must come before
// PR1. Command rows go straight on the menu bar. Clicks are wired by these names.
constexpr MenuRow Menu[] = {
    {"Dei", u"действия", MenuKind::DropDown},
    {"PR1", u"прямоугольник", MenuKind::Item},
    {"PR2", u"параллелограмм", MenuKind::Item},
    {"TR1", u"трапеция", MenuKind::Item},
    {"RB", u"ромб", MenuKind::Item},
    {"TR2", u"треугольник", MenuKind::Item},
    {"PL", u"площадь по Герону", MenuKind::Item},
    {"KR", u"площадь круга", MenuKind::Item},
    {"PR8", u"площадь треугольника, используя угол между сторонами", MenuKind::Item},
    {"avtor", u"об авторе", MenuKind::Command},
    {"exit", u"выход", MenuKind::Command},
    {"OS", u"очистка", MenuKind::Command},
};

// Each name must match a row in Controls, because setTabOrder uses the widget it finds without a
// check. It links neighbours in pairs: txtSt1 to txtSt2, then txtSt2 to txtSt3.
constexpr const char *TabOrder[] = {
    "txtSt1",  "txtSt2",  "txtSt3",  "txtRes",  "cmdRes",  "cmdExit", "Command1", "Option1", "Option2",
    "Option3", "Option4", "Option5", "Option6", "Option7", "Text1",   "Option8",  "Text2",
};

} // namespace

// The span points at static storage, so it stays valid for the whole run, and its length follows
// the array.
std::span<const ControlRow> controls()
{
    return Controls;
}

std::span<const LineRow> lines()
{
    return Lines;
}

std::span<const MenuRow> menu()
{
    return Menu;
}

// Must not be empty: setTabOrder takes front() for the first focus.
std::span<const char *const> tabOrder()
{
    return TabOrder;
}

} // namespace formlayout
