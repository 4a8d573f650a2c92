// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <limits>

// Geometry in picture pixels on its way to the painter: coordinates held within what the
// rasterizer takes, and shapes and lines cut down to what can show, so that what a shape
// costs follows the part of it that is seen rather than its whole size.
namespace metafile {

// A coordinate within the bounds the rasterizer takes; not a number becomes 0.
double clampCoordinate(double v);
// The same for each coordinate of a point, or of each element of a path.
QPointF clampPoint(QPointF p);
void clampPath(QPainterPath &path);
// Every entry is a number: a mapping that can place geometry at all.
bool isFinite(const QTransform &t);
// What a rectangle covers; an invalid one covers nothing.
double area(const QRectF &r);

// How many picture rows, of rows from the top, the shape's edges cross, its figures closed:
// the steps a scanline rasterizer takes besides the pixels it fills. A curve counts its
// control polygon, which reaches at least as far as the curve.
double rowCrossings(const QPainterPath &pixels, double rows);

// What smoothing a fill of the shape adds to the work of filling it on whole pixels: Qt's
// coverage rasterizer walks each edge again for every band of rows it is split into, and
// splits the picture finer the more edges cross a row. A curve counts its control polygon.
double smoothingWork(const QPainterPath &pixels, QSize picture);

// What filling the shape on whole pixels takes beyond the CrossingWork of each row its edges
// cross: Qt's scan converter sorts the columns where edges cross a row into a search tree
// it never balances, in the order of the path, so that many edges side by side, each a little
// right of the one before, make each row's tree a list walked once for each edge. A curve
// counts its control polygon. The count stops, somewhat past it, once it passes enough.
double scanConversionWork(const QPainterPath &pixels, QSize picture,
                          double enough = std::numeric_limits<double>::infinity());

// What combining two shapes, a clip with another, takes: Qt's path clipper takes time in
// proportion to the square of the points where their edges cross each other and
// themselves. The count stops, somewhat past it, once it passes enough.
double booleanWork(const QPainterPath &a, const QPainterPath &b,
                   double enough = std::numeric_limits<double>::infinity());

// A shape reaching far outside the picture is cut to a window around it before it is
// painted: Qt's rasterizer takes time in proportion to the whole shape, not to what
// shows. The window lies beyond the picture by more than the pen reaches, so the cuts'
// own edges never show. Closed figures are cut as polygons, open lines as segments.
void clipToWindow(const QPainterPath &pixels, const QRectF &window, QPainterPath &fill, QPainterPath &stroke);

// Qt's smoothing rasteriser takes time in proportion to the square of a line's height where
// the line's outline doubles back over itself or has round ends: a line that runs down a
// tall picture and back up takes a second. A smoothed line is therefore stroked in pieces,
// each of them running one way, up or down, or staying low, and none very tall, joined by
// their caps and each stroked on its own, since overlapping pieces of one outline take as
// long. Each piece says how far along its figure it starts, for a dash pattern to go on.
struct StrokePiece {
    QPainterPath path;
    double start;
};

QList<StrokePiece> strokePieces(const QPainterPath &stroke);

} // namespace metafile
