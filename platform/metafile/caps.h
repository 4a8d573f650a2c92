// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QSize>
#include <QtGlobal>

#include <algorithm>

namespace metafile {

// A picture, and every bitmap in it, is at most this large.
inline constexpr qint64 kMaxSide = 16384;
inline constexpr qint64 kMaxPixels = 64 * 1024 * 1024;

// A bitmap in a picture is decoded whole, and may be copied once more for its raster
// operation: at most this many pixels, 64 MB a copy, so that a small file of run-length
// bits cannot make the player hold a quarter of a gigabyte. Larger bitmaps are left out.
inline constexpr qint64 kMaxBitmapPixels = 16 * 1024 * 1024;

// Device coordinates are kept within this range, far outside any picture, so that no
// later conversion to an integer can overflow.
inline constexpr double kMaxCoordinate = 1 << 20;

// How much painting one picture may do, in pixels touched: twice the largest picture, or a
// hundred and more coats of an ordinary one, so that a small file cannot keep the program
// busy for minutes by painting its largest picture over and over.
inline constexpr double kPaintBudget = double(kMaxPixels) * 2;
// What a drawing record costs besides its pixels, in the same units: the set-up of a shape
// costs about as much as painting 256 pixels (a text four times that), and each of its
// points a few more. With them a file of millions of tiny shapes is bounded too, to
// about a second.
inline constexpr double kRecordWork = 256;
inline constexpr double kPointWork = 4;
inline constexpr double kDecodeWork = 2;
// Whatever the counts above miss (Qt's own work on a shape can exceed what it paints), a
// picture stops after this long with what it has drawn, so that no file keeps the window
// busy for long. The time counts from when painting starts, once the picture is cleared,
// and is the whole picture's: every try at it and every metafile drawn inside it share it.
// The sanitizer build of the tests runs the player some ten times slower: there the time
// is widened to match, so that its tests draw what a normal build draws. (The fuzz targets
// keep the normal time, as their own timeout expects.)
#ifdef TAVRIN_SANITIZED
inline constexpr qint64 kTimeBudgetMilliseconds = 5000;
#else
inline constexpr qint64 kTimeBudgetMilliseconds = 500;
#endif
// What one picture may spend and hold. A metafile drawn inside another (an EMF+ image)
// gets a sixteenth of the work, paid out of the outer picture's budget first, and a
// quarter of the pixels, and none of its own inside it: however deep a file nests them,
// its cost stays that of one picture.
inline constexpr double kEmbeddedBudget = kPaintBudget / 16;
struct PlayLimits {
    double budget = kPaintBudget;
    qint64 maxPixels = kMaxPixels;
    bool embedded = true; // may it draw metafiles inside itself
    // When painting must be done; for ever means kTimeBudgetMilliseconds after it starts.
    QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever);

    // The limits of a metafile drawn inside a picture that must be done by then.
    static PlayLimits inside(QDeadlineTimer outer)
    {
        PlayLimits limits{kEmbeddedBudget, kMaxPixels / 4, false};
        limits.deadline = outer;
        return limits;
    }
};

// Points one record may hold; more is no drawing but a file made to fill the memory.
inline constexpr qint64 kMaxRecordPoints = 1 << 22;

} // namespace metafile

namespace metafile {

inline bool fitsCaps(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

// What is painted of a picture of this size: its part within visible from the top left
// corner, since no more of it can ever show, or all of it when no visible part is given.
// Empty when that is larger than the caps.
inline QSize canvasSize(qint64 width, qint64 height, QSize visible)
{
    if (visible.isEmpty())
        return fitsCaps(width, height) ? QSize(int(width), int(height)) : QSize();
    const qint64 w = std::min<qint64>(width, visible.width()), h = std::min<qint64>(height, visible.height());
    return fitsCaps(w, h) ? QSize(int(w), int(h)) : QSize();
}

} // namespace metafile
