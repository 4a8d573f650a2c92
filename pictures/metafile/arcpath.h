// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainterPath>
#include <QRectF>

namespace metafile {

// The three figures a part of an ellipse makes: the arc alone, the pie that joins its ends
// to the centre, and the chord that joins them to each other.
enum class ArcShape { Arc, Pie, Chord };

// The part of the ellipse in box from one angle on, as far as sweep, in Qt's degrees:
// counter-clockwise on the screen, along the ellipse's own parameter. The pie and the
// chord are closed figures.
QPainterPath arcPath(const QRectF &box, double fromDegrees, double sweepDegrees, ArcShape shape);

} // namespace metafile
