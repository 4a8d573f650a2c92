// SPDX-License-Identifier: GPL-3.0-or-later
// Pens: a width in a unit, ends, joins and dashes, and the brush they draw with.
#include "pictures/metafile/emfplusobjects.h"

#include "pictures/metafile/emfplusfields.h"
#include "pictures/metafile/emfplusnumbers.h"

#include <algorithm>
#include <cmath>

namespace metafile {
namespace {

using emfplus::objectField;
using emfplus::readObjectTransform;

// Skips a count and that many items of size bytes.
void skipCounted(RecordReader &r, int items, int size)
{
    const qint64 count = r.u32();
    r.skip(count * items * size);
}

} // namespace

PlusPen EmfPlusObjects::pen(RecordReader &r, const Decoding &decoding)
{
    PlusPen pen;
    r.u32(); // version
    r.u32(); // type
    const std::uint32_t flags = r.u32();
    pen.unit = int(r.u32());
    pen.width = std::abs(objectField(r.f32()));
    if (flags & emfplus::PenDataTransform)
        readObjectTransform(r); // a transform of the pen's shape, which round pens do not show
    auto cap = [](std::int32_t c) {
        return c == emfplus::SquareCap ? Qt::SquareCap : c == emfplus::RoundCap ? Qt::RoundCap : Qt::FlatCap;
    };
    if (flags & emfplus::PenDataStartCap)
        pen.cap = cap(r.i32());
    if (flags & emfplus::PenDataEndCap)
        r.i32(); // the end cap: Qt has one for both ends, the start's
    if (flags & emfplus::PenDataJoin) {
        const std::uint32_t join = r.u32();
        pen.join = join == emfplus::BevelJoin   ? Qt::BevelJoin
                   : join == emfplus::RoundJoin ? Qt::RoundJoin
                                                : Qt::MiterJoin;
    }
    if (flags & emfplus::PenDataMiterLimit)
        pen.miterLimit = std::clamp(objectField(r.f32()), 1.0, 100.0);
    std::int32_t style = emfplus::Solid;
    if (flags & emfplus::PenDataLineStyle)
        style = r.i32();
    if (flags & emfplus::PenDataDashedLineCap)
        r.i32(); // the cap of each dash
    if (flags & emfplus::PenDataDashedLineOffset)
        pen.dashOffset = objectField(r.f32());
    QList<qreal> custom;
    if (flags & emfplus::PenDataDashedLine) {
        const qint64 count = r.u32();
        if (count < 0 || count > 64 || count * 4 > r.remaining()) {
            r.skip(r.remaining() + 1);
            return pen;
        }
        for (qint64 i = 0; i < count; ++i)
            custom.append(std::clamp(objectField(r.f32()), 0.01, 1000.0));
    }
    if (flags & emfplus::PenDataNonCenter)
        r.i32(); // alignment
    if (flags & emfplus::PenDataCompoundLine)
        skipCounted(r, 1, 4);
    if (flags & emfplus::PenDataCustomStartCap)
        r.skip(r.i32());
    if (flags & emfplus::PenDataCustomEndCap)
        r.skip(r.i32());
    switch (style) {
    case emfplus::Dash: pen.dashes = {3, 1}; break;
    case emfplus::Dot: pen.dashes = {1, 1}; break;
    case emfplus::DashDot: pen.dashes = {3, 1, 1, 1}; break;
    case emfplus::DashDotDot: pen.dashes = {3, 1, 1, 1, 1, 1}; break;
    case emfplus::Custom:
        if (custom.size() >= 2)
            pen.dashes = custom;
        break;
    default: break;
    }
    if (pen.dashes.size() % 2)
        pen.dashes.append(pen.dashes.last());
    pen.brush = brush(r, decoding);
    return pen;
}

} // namespace metafile
