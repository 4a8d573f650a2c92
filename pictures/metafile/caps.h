// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDeadlineTimer>
#include <QSize>
#include <QtGlobal>

#include <algorithm>

namespace metafile {

// A picture, and every bitmap in it, is at most this large.
inline constexpr qint64 MaxSide = 16384;
inline constexpr qint64 MaxPixels = 64 * 1024 * 1024;

// A bitmap in a picture is decoded whole, and may be copied once more for its raster
// operation: at most this many pixels, 64 MB a copy, so that a small file of run-length
// bits cannot make the player hold a quarter of a gigabyte. Larger bitmaps are left out.
inline constexpr qint64 MaxBitmapPixels = 16 * 1024 * 1024;

// Device coordinates are kept within this range, far outside any picture, so that no
// later conversion to an integer can overflow.
inline constexpr double MaxCoordinate = 1 << 20;

// What painting costs, counted as it goes, so that a file stops at the same record on any
// machine, idle or busy. The unit is one pixel filled; each record's drawing is charged by
// the painting and text paths of the playback, before Qt is asked to paint it:
//   - a shape: RecordWork, PointWork for each of its points, the pixels of its bounds that
//     lie in the picture, and CrossingWork for each picture row each of its edges crosses;
//   - a line: the same for its points, its length times its width in pixels, and for its
//     outline two edges a segment, each as tall as the segment and the pen, crossing rows
//     at CrossingWork, or SmoothOutlineCrossingWork for a smoothed line wider than 4;
//   - text: four records' work, GlyphWork a character, and the box of the run;
//   - a bitmap: DecodeWork for each pixel decoded, and the pixels it covers in the picture;
//   - a clip combined with a region: RecordWork, and RegionRectWork for each rectangle of
//     both, and a path made a clip the same for each of its figures in turn, and
//     FigurePairWork for each pair of its figures.
// A record that paints through the playback is charged by it; one that paints on its own
// charges the same terms through spend(). The weights are set so that the costliest file
// of each kind that the budget admits draws within half a second on the machine they were
// measured on. A smoothed fill, and the outline of a smoothed line, is charged besides what
// smoothing adds to it (smoothingWork): Qt's smoothing rasterizer can take a hundred times
// as long over a shape of many tall edges as over its fill on whole pixels. A fill on whole
// pixels, and the outline of a line wider than a pixel, is charged the steps its scan
// converter takes sorting many edges side by side (scanConversionWork).
inline constexpr double PaintBudget = double(MaxPixels) * 2;
inline constexpr double RecordWork = 512;
inline constexpr double PointWork = 8;
inline constexpr double CrossingWork = 24;
// The outline of a smoothed line wider than a few pixels is filled with coverage, at about
// five times the work an edge of a plain fill takes for each row it crosses.
inline constexpr double SmoothOutlineCrossingWork = 5 * CrossingWork;
// A fill on whole pixels is charged besides for the steps the scan converter takes down its
// search trees of columns (scanConversionWork), past the TreeStepsPaid a crossing's own
// work pays for: a step took 2 to 4.5 ns on Qt 6.4, most where edges are slanted.
inline constexpr double TreeStepWork = 1.5;
inline constexpr double TreeStepsPaid = 16;
// Combining paths into a clip tries their segments against each other, and takes time in
// proportion to the square of the crossings it finds, its making a region of the result a
// third as long again: two zigzags of 100 edges crossing each other took 0.24 s.
inline constexpr double SegmentTryWork = 1;
inline constexpr double BooleanCrossingWork = 0.7;
inline constexpr double GlyphWork = 512;
// Combining clipping regions takes time in proportion to the rectangles of both: a clip
// built from 10 000 small rectangles one at a time took 2.7 s, some 9 ns a rectangle.
inline constexpr double RegionRectWork = 4;
// A path made a clip has its figures tried against each other: 10 000 of them took 1 s.
inline constexpr double FigurePairWork = 3;
inline constexpr double DecodeWork = 2;
// Behind the count, a picture still stops after this long with what it has drawn, and
// says that time cut it: a net that only a machine many times slower than usual reaches.
// The time counts from when painting starts, once the picture is cleared, and is the whole
// picture's: every try at it and every metafile drawn inside it share it, as they share
// the work. The sanitizer build runs the player some ten times slower: there the net is
// widened to match.
#ifdef TAVRIN_SANITIZED
inline constexpr qint64 SafetyNetMilliseconds = 30000;
#else
inline constexpr qint64 SafetyNetMilliseconds = 3000;
#endif
// What one picture may spend and hold. A metafile drawn inside another (an EMF+ image)
// gets a sixteenth of the work, paid out of the outer picture's budget first, and a
// quarter of the pixels, and none of its own inside it: however deep a file nests them,
// its cost stays that of one picture.
inline constexpr double EmbeddedBudget = PaintBudget / 16;
struct PlayLimits {
    double budget = PaintBudget;
    qint64 maxPixels = MaxPixels;
    bool embedded = true; // may it draw metafiles inside itself
    // When painting must be done; for ever means safetyNetMilliseconds after it starts.
    QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    qint64 safetyNetMilliseconds = SafetyNetMilliseconds;

    // The limits of a metafile drawn inside a picture that must be done by then.
    static PlayLimits inside(QDeadlineTimer outer)
    {
        PlayLimits limits{EmbeddedBudget, MaxPixels / 4, false};
        limits.deadline = outer;
        return limits;
    }
};

// Points one record may hold; more is no drawing but a file made to fill the memory.
inline constexpr qint64 MaxRecordPoints = 1 << 22;

} // namespace metafile

namespace metafile {

inline bool fitsCaps(qint64 width, qint64 height)
{
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide && width * height <= MaxPixels;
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
