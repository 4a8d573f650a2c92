// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recordreader.h"

#include <QBrush>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <variant>

namespace metafile {

// The objects an EMF+ stream defines in its table of 64 slots, as they are drawn with: a
// brush or path in world units, a pen with its width in its own unit.
struct PlusPen
{
    double width = 1;
    int unit = 0; // the page units of the unit table, 0 and 1: world units
    QBrush brush{Qt::black};
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    double miterLimit = 10;
    QList<qreal> dashes; // in widths, empty: solid
    double dashOffset = 0;
};

struct PlusFont
{
    double emSize = 12;
    int unit = 3; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString family;
};

struct PlusStringFormat
{
    int alignment = 0; // near, centre, far
    int lineAlignment = 0;
    bool noWrap = false;
};

// A region as the area it covers, in world units.
struct PlusRegion
{
    QPainterPath area;
    bool infinite = false;
};

using PlusObject = std::variant<std::monostate, QBrush, PlusPen, QPainterPath, PlusRegion, PlusFont, QImage,
                                PlusStringFormat>;

// Decodes object data. Every part is read through a bounded reader; what does not fit
// leaves the slot empty. A bitmap costs its pixels out of the picture's work through
// afford, which says whether the picture can still pay for that many.
class EmfPlusObjects
{
public:
    using Afford = std::function<bool(qint64 pixels)>;

    static PlusObject parse(int type, QByteArrayView data, const Afford &afford);

    // The pieces records share with objects.
    static QColor colour(std::uint32_t argb);
    static QBrush brush(RecordReader &r, const Afford &afford);
    static QPainterPath path(RecordReader &r);
    // count points as the flags say: 16-bit integers (0x4000), relative (0x0800) or floats.
    static QPolygonF points(RecordReader &r, qint64 count, std::uint16_t flags);
    static QRectF rect(RecordReader &r, bool small);

private:
    static PlusPen pen(RecordReader &r, const Afford &afford);
    static PlusRegion region(RecordReader &r);
    static PlusFont font(RecordReader &r);
    static QImage image(RecordReader &r, const Afford &afford);
};

} // namespace metafile
