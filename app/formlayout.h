// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/look/colours.h"

#include <QStringView>

#include <optional>
#include <span>

// The main window's design state, one row per control, as the window is laid out when it
// is created. Positions and sizes are twips of the client area.
namespace formlayout {

enum class Kind { Label, TextBox, OptionButton, CommandButton, Shape };
enum class Font { Default, SansSerif13_5, SansSerif12Bold, ReferenceSansSerif14_25 };

struct ControlRow {
    const char *name;
    Kind kind;
    QStringView caption;
    int left;
    int top;
    int width;
    int height;
    Font font;
    std::optional<SystemColour> backColour;
    // What a screen reader speaks where it is not the caption (the entry boxes).
    QStringView accessibleName = {};
    // For a label: the entry box it names.
    const char *buddy = nullptr;
};

struct LineRow {
    const char *name;
    int x1;
    int y1;
    int x2;
    int y2;
};

enum class MenuKind {
    DropDown, // a menu on the menu bar; the items after it belong to it
    Item,     // an item of the drop-down menu above it
    Command,  // a command on the menu bar itself
};

struct MenuRow {
    const char *name;
    QStringView caption;
    MenuKind kind;
};

std::span<const ControlRow> controls();
std::span<const LineRow> lines();
std::span<const MenuRow> menu();
// The keyboard focus order; the first has the focus when the window opens.
std::span<const char *const> tabOrder();

inline constexpr QStringView Caption = u"Zemrik";
// The client area on the screen, in twips.
inline constexpr int ClientLeft = 1440;
inline constexpr int ClientTop = 1260;
inline constexpr int ClientWidth = 12630;
inline constexpr int ClientHeight = 8760;
// What filled drawings are filled with.
inline constexpr std::uint32_t FillColour = 0x0000C0;
// The shape marker's design settings besides those of its row: a red fill, a 2-pixel border.
inline constexpr std::uint32_t MarkerFillColour = 0x0000FF;
inline constexpr int MarkerBorderWidth = 2;

} // namespace formlayout
