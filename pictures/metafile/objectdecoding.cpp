// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/objectdecoding.h"

#include "pictures/metafile/gdinumbers.h"

#include <algorithm>
#include <cmath>

namespace metafile {

// Turns the packed numbers of the create records into QColor, Pen and Brush values. Each field is
// masked out and brought into the range of what it feeds, so a number past the known ones cannot
// index beyond a table.
QColor colourFromColorRef(std::uint32_t value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QColor readColour(RecordReader &r)
{
    return colourFromColorRef(r.u32());
}

Pen decodePen(std::uint32_t style, double width, const QColor &colour)
{
    // The caps and the joins in the order GDI numbers them; a number past the last is the last.
    static const Qt::PenCapStyle caps[] = {Qt::RoundCap, Qt::SquareCap, Qt::FlatCap};
    static const Qt::PenJoinStyle joins[] = {Qt::RoundJoin, Qt::BevelJoin, Qt::MiterJoin};
    Pen pen;
    const std::uint32_t line = style & gdi::PS_STYLE_MASK;
    // PS_ALTERNATE is taken out first, since the clamp would turn it into InsideFrame. The cast
    // relies on Pen::Style being numbered as GDI numbers its line styles.
    pen.style = line == gdi::PS_ALTERNATE ? Pen::Dot : Pen::Style(std::min<std::uint32_t>(line, Pen::InsideFrame));
    // A style word of 0x2200 gives 2 here and 2 for the join below: a flat cap and a mitred join.
    pen.cap = caps[std::min<std::uint32_t>((style & gdi::PS_ENDCAP_MASK) >> 8, 2)];
    pen.join = joins[std::min<std::uint32_t>((style & gdi::PS_JOIN_MASK) >> 12, 2)];
    pen.width = std::abs(width);
    pen.colour = colour;
    return pen;
}

Brush decodeBrush(std::uint32_t style, const QColor &colour, std::uint32_t hatch)
{
    Brush brush;
    brush.colour = colour;
    switch (style) {
    case gdi::BS_NULL: brush.style = Brush::Null; break;
    case gdi::BS_HATCHED:
        if (hatch < gdi::HatchStyles) {
            brush.style = Brush::Hatched;
            brush.hatch = int(hatch);
        } else {
            brush.style = Brush::Solid;
        }
        break;
    default: brush.style = Brush::Solid; break;
    }
    return brush;
}

} // namespace metafile
