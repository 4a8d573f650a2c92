// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/widgets/shapemarker.h"

#include <cstdint>
#include <optional>

// Some settings of the shape marker; those left empty keep their values.
struct MarkerSettings {
    std::optional<bool> visible = {};
    std::optional<ShapeMarker::Kind> kind = {};
    std::optional<std::uint32_t> fillColour = {}; // 0x00BBGGRR
    std::optional<std::uint32_t> backColour = {}; // 0x00BBGGRR
    std::optional<ShapeMarker::FillStyle> fillStyle = {};
};

// Applies the settings in the order visible, kind, colour, fill style.
void applyMarker(ShapeMarker &marker, const MarkerSettings &settings);

// What each caller sets.
namespace marker {

inline constexpr std::uint32_t Red = 0x0000FF;

// The rectangle: a square in red cross hatching.
inline constexpr MarkerSettings CrossHatchedSquare{
    .visible = true, .kind = ShapeMarker::Kind::Square, .fillColour = Red, .fillStyle = ShapeMarker::FillStyle::Cross};
// The circle from the panel: an oval with upward hatching; its back colour never shows.
inline constexpr MarkerSettings HatchedOval{.visible = true,
                                            .kind = ShapeMarker::Kind::Oval,
                                            .backColour = Red,
                                            .fillStyle = ShapeMarker::FillStyle::UpwardDiagonal};
// The circle from the menu: a solid red oval.
inline constexpr MarkerSettings SolidOval{
    .visible = true, .kind = ShapeMarker::Kind::Oval, .fillColour = Red, .fillStyle = ShapeMarker::FillStyle::Solid};
// The sketches button: shown solid, in whatever kind and colour it has.
inline constexpr MarkerSettings ShownSolid{.visible = true, .fillStyle = ShapeMarker::FillStyle::Solid};
inline constexpr MarkerSettings Hidden{.visible = false};

} // namespace marker
