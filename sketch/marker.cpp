// SPDX-License-Identifier: GPL-3.0-or-later
#include "sketch/marker.h"

#include "platform/look/colours.h"

// Calls a setter of the marker only for a setting that holds a value.
void applyMarker(ShapeMarker &marker, const MarkerSettings &settings)
{
    // Tests for presence, not for the value: a false held here still reaches setVisible().
    if (settings.visible)
        marker.setVisible(*settings.visible);
    if (settings.kind)
        marker.setKind(*settings.kind);
    if (settings.fillColour)
        marker.setFillColour(bgrColour(*settings.fillColour));
    if (settings.backColour)
        marker.setBackColour(bgrColour(*settings.backColour));
    if (settings.fillStyle)
        marker.setFillStyle(*settings.fillStyle);
}
