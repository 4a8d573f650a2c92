// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/devicecontext.h"
#include "pictures/metafile/recordreader.h"

#include <QColor>

#include <cstdint>

// The logical colours, pens and brushes of the create records, as GDI reads them: WMF and
// EMF store the same fields in words of different sizes, and both players decode them here
// so that a pen or brush looks the same whichever format brings it.
namespace metafile {

// A COLORREF: red in the low byte, then green and blue; its high byte says how a palette
// would pick the colour and is not part of it.
QColor colourFromColorRef(std::uint32_t value);
QColor readColour(RecordReader &r);

// A logical pen from its style word (PS_*: the line style, the end caps and the joins),
// its width in logical units and its colour. PS_ALTERNATE, every other pixel, draws as
// dots, the nearest Qt has; a style GDI has no such line for draws solid.
Pen decodePen(std::uint32_t style, double width, const QColor &colour);

// A logical brush from its style (BS_*), colour and hatch. A hatch GDI does not know makes
// a solid brush, as GDI makes it; a style other than null or hatched draws solid here.
Brush decodeBrush(std::uint32_t style, const QColor &colour, std::uint32_t hatch);

} // namespace metafile
