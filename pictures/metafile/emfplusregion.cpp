// SPDX-License-Identifier: GPL-3.0-or-later
// Regions: a tree of rectangles and paths joined by the set operations.
#include "pictures/metafile/emfplusobjects.h"

#include "pictures/metafile/caps.h"
#include "pictures/metafile/emfplusnumbers.h"

namespace metafile {
namespace {

// Regions are built from at most this many nodes, and no deeper: their combinations cost
// time in proportion to the square of their parts.
constexpr int MaxRegionNodes = 64;
constexpr int MaxRegionDepth = 16;

int readRegionNode(RecordReader &r, int depth, int &nodes, QPainterPath &area, bool &infinite)
{
    if (!r.ok() || depth > MaxRegionDepth || ++nodes > MaxRegionNodes)
        return -1;
    const std::uint32_t type = r.u32();
    infinite = false;
    switch (type) {
    case emfplus::NodeRect: {
        area = QPainterPath();
        area.addRect(EmfPlusObjects::rect(r, false));
        return 0;
    }
    case emfplus::NodePath: {
        const qint64 size = r.i32();
        RecordReader inner(r.bytes(size));
        area = EmfPlusObjects::path(inner);
        return r.ok() ? 0 : -1;
    }
    case emfplus::NodeEmpty: area = QPainterPath(); return 0;
    case emfplus::NodeInfinite: {
        area = QPainterPath();
        infinite = true;
        return 0;
    }
    case emfplus::NodeAnd:
    case emfplus::NodeOr:
    case emfplus::NodeXor:
    case emfplus::NodeExclude:
    case emfplus::NodeComplement: {
        QPainterPath left, right;
        bool leftInfinite = false, rightInfinite = false;
        if (readRegionNode(r, depth + 1, nodes, left, leftInfinite) < 0
            || readRegionNode(r, depth + 1, nodes, right, rightInfinite) < 0)
            return -1;
        // The infinite region stands in as the largest area a picture can reach.
        QPainterPath everything;
        everything.addRect(QRectF(-MaxCoordinate, -MaxCoordinate, 2 * MaxCoordinate, 2 * MaxCoordinate));
        if (leftInfinite)
            left = everything;
        if (rightInfinite)
            right = everything;
        switch (type) {
        case emfplus::NodeAnd: area = left.intersected(right); break;
        case emfplus::NodeOr: area = left.united(right); break;
        case emfplus::NodeXor: area = left.united(right).subtracted(left.intersected(right)); break;
        case emfplus::NodeExclude: area = left.subtracted(right); break;
        default: area = right.subtracted(left); break;
        }
        return 0;
    }
    default: return -1;
    }
}

} // namespace

PlusRegion EmfPlusObjects::region(RecordReader &r)
{
    r.u32(); // version
    r.u32(); // node count, which the nodes themselves tell
    PlusRegion region;
    int nodes = 0;
    if (readRegionNode(r, 0, nodes, region.area, region.infinite) < 0)
        return PlusRegion{};
    return region;
}

} // namespace metafile
