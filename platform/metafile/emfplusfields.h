// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recordreader.h"

#include <QTransform>

#include <cmath>

// How the EMF+ player reads the numbers of its records' own fields (objects have theirs,
// which are held closer in).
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

} // namespace metafile::emfplus
