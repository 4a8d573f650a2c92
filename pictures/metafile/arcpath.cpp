// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/arcpath.h"

namespace metafile {

QPainterPath arcPath(const QRectF &box, double fromDegrees, double sweepDegrees, ArcShape shape)
{
    QPainterPath path;
    // A pie starts at the centre, so arcTo draws the first radius itself; the other shapes start
    // on the ellipse, where arcTo adds no line.
    if (shape == ArcShape::Pie)
        path.moveTo(box.center());
    else
        path.arcMoveTo(box, fromDegrees);
    path.arcTo(box, fromDegrees, sweepDegrees);
    if (shape != ArcShape::Arc)
        path.closeSubpath();
    return path;
}

} // namespace metafile
