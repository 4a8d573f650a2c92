// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/caps.h"
#include "pictures/metafile/recordreader.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

// How EMF+ floats are read: a record's fields as they come, an object's held in besides.
namespace metafile::emfplus {

// A float that is not a number, or not a finite one, reads as 0.
inline double finiteField(float v)
{
    return std::isfinite(v) ? double(v) : 0;
}

// A transform's six floats, in the order QTransform takes them.
inline QTransform readTransform(RecordReader &r)
{
    double m[6];
    for (double &v : m)
        v = finiteField(r.f32());
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

// An object's float, held besides within a reach far past any picture: objects are
// combined and cut before they are mapped to it.
inline double objectField(float v)
{
    return std::isfinite(v) ? std::clamp(double(v), -MaxCoordinate * 64, MaxCoordinate * 64) : 0;
}

inline QTransform readObjectTransform(RecordReader &r)
{
    double m[6];
    for (double &v : m)
        v = objectField(r.f32());
    return QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
}

} // namespace metafile::emfplus
