// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/recordreader.h"

#include <QBrush>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <variant>

namespace metafile {

// The objects an EMF+ stream defines in its table of slots (emfplus::ObjectSlots), as they are drawn with: a
// brush or path in world units, a pen with its width in its own unit.
struct PlusPen {
    double width = 1;
    int unit = 0; // the page units of the unit table, 0 and 1: world units
    QBrush brush{Qt::black};
    Qt::PenCapStyle cap = Qt::FlatCap;
    Qt::PenJoinStyle join = Qt::MiterJoin;
    double miterLimit = 10;
    QList<qreal> dashes; // in widths, empty: solid
    double dashOffset = 0;
};

struct PlusFont {
    double emSize = 12;
    int unit = 3; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString family;
};

struct PlusStringFormat {
    int alignment = 0; // near, centre, far
    int lineAlignment = 0;
    bool noWrap = false;
};

// A region as the area it covers, in world units.
struct PlusRegion {
    QPainterPath area;
    bool infinite = false;
};

// A bitmap, or a metafile drawn as one, and its size in the units of a source rectangle:
// a bitmap's pixels, or the units the metafile's own header measures it in.
struct PlusImage {
    QImage image;
    QSizeF units;
};

using PlusObject =
    std::variant<std::monostate, QBrush, PlusPen, QPainterPath, PlusRegion, PlusFont, PlusImage, PlusStringFormat>;

// Decodes object data. Every part is read through a bounded reader; what does not fit
// leaves the slot empty. The larger kinds have a file each (emfplusbrush.cpp, emfpluspen.cpp,
// emfplusregion.cpp, emfplusimage.cpp); paths, points, fonts and string formats are here.
class EmfPlusObjects
{
public:
    struct Decoding {
        // Whether the picture can still pay for decoding that many pixels; it pays if so.
        std::function<bool(qint64 pixels)> afford;
        // Another metafile inside, drawn as a picture (see EmfPlusCanvas).
        std::function<PlusImage(QByteArrayView metafile)> embedded;
    };

    static PlusObject parse(int type, QByteArrayView data, const Decoding &decoding);

    // The pieces records share with objects.
    static QColor colour(std::uint32_t argb);
    static QBrush brush(RecordReader &r, const Decoding &decoding);
    static QPainterPath path(RecordReader &r);
    // count points as the flags say: 16-bit integers (emfplus::CompressedPoints), offsets
    // from the last (emfplus::RelativePoints) or floats.
    static QPolygonF points(RecordReader &r, qint64 count, std::uint16_t flags);
    static QRectF rect(RecordReader &r, bool small);

private:
    static PlusPen pen(RecordReader &r, const Decoding &decoding);
    static PlusRegion region(RecordReader &r);
    static PlusFont font(RecordReader &r);
    static PlusImage image(RecordReader &r, const Decoding &decoding);
};

} // namespace metafile
