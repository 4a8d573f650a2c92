// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/blitting.h"
#include "pictures/metafile/caps.h"
#include "pictures/metafile/devicecontext.h"
#include "pictures/metafile/dib.h"
#include "pictures/metafile/gdinumbers.h"
#include "pictures/metafile/gdistate.h"

#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace metafile {

// What WMF and EMF playback have in common: the picture being painted and the budget it is
// painted under, the drawing operations in logical units, the path bracket and the clipping
// region. The state the records set is a GdiState; cutting geometry down, text and blits
// have files of their own, and this class joins them to the picture and the budget.
// The format players read their records and call these; nothing here reads a file.
class Playback
{
public:
    // The work budget, and the time by which painting stops (safetyNetMilliseconds after it
    // starts when none is given).
    explicit Playback(QSize size, double budget = PaintBudget,
                      QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever),
                      qint64 safetyNetMilliseconds = SafetyNetMilliseconds);
    // Paints on canvas, an ARGB32_Premultiplied picture, cleared first: a second try at the
    // same picture needs no second allocation. A null canvas leaves the playback invalid.
    Playback(QImage canvas, double budget, QDeadlineTimer deadline,
             qint64 safetyNetMilliseconds = SafetyNetMilliseconds);
    virtual ~Playback();
    Playback(const Playback &) = delete;
    Playback &operator=(const Playback &) = delete;

    bool isValid() const { return !m_image.isNull(); }
    // Something visible was painted (a record that paints nothing does not count).
    bool hasDrawn() const { return m_drawn; }
    // Painting stopped because the picture had used up its share of work or of time.
    bool isExhausted() const { return m_cut != Cut::None; }
    // What is left of the work budget, for another try at the same picture.
    double workLeft() const { return std::max(0.0, m_budget - m_work); }
    // Why what was painted is only part of the picture, empty when nothing is missing:
    // reachedEnd tells whether the format player read up to the end record.
    QString notice(bool reachedEnd) const;
    // Why a playback that painted nothing visible shows nothing.
    QString refusal(bool reachedEnd) const;
    QImage finish();

protected:
    // Logical units to picture pixels, as the current state maps them.
    virtual QTransform transform() const = 0;

    GdiState &gdiState() { return m_state; }
    DeviceContext &dc() { return m_state.dc(); }
    const DeviceContext &dc() const { return m_state.dc(); }
    QSize size() const { return m_image.size(); }
    // When painting stops, whatever is left of the work budget.
    QDeadlineTimer deadline() const { return m_deadline; }

    // Geometry in logical units.
    void moveTo(QPointF to);
    void lineTo(QPointF to);
    void polyline(const QPolygonF &points);
    void polylineTo(const QPolygonF &points);
    void polyBezier(const QPolygonF &points, bool fromCurrent);
    void polygons(const QList<QPolygonF> &polygons);
    void rectangle(const QRectF &box);
    void roundRect(const QRectF &box, QSizeF corner);
    void ellipse(const QRectF &box);
    enum class ArcKind { Arc, ArcTo, Pie, Chord };
    void arc(const QRectF &box, QPointF start, QPointF end, ArcKind kind);
    void angleArc(QPointF centre, double radius, double startDegrees, double sweepDegrees);
    void setPixel(QPointF at, const QColor &colour);

    enum TextOption : unsigned { Opaque = gdi::ETO_OPAQUE, Clipped = gdi::ETO_CLIPPED };
    void text(QPointF reference, const QString &text, const QList<double> &advances, unsigned options,
              const QRectF &box);
    // Text decoded in the context's font (decodeFontText, symbolTextAsUnicode): where that font
    // is Symbol, its text is Unicode now and is drawn in a face that has those characters.
    void fontText(QPointF reference, const QString &text, const QList<double> &advances, unsigned options,
                  const QRectF &box);
    void bitmap(const QRectF &destination, const QImage &image, const QRectF &source, quint32 rop,
                SourceRows rows = SourceRows::FromBottom);
    void patternBlit(const QRectF &destination, quint32 rop);

    void intersectClip(const QRectF &box);
    void excludeClip(const QRectF &box);
    enum class ClipMode {
        And = gdi::RGN_AND,
        Or = gdi::RGN_OR,
        Xor = gdi::RGN_XOR,
        Diff = gdi::RGN_DIFF,
        Copy = gdi::RGN_COPY
    };
    void combineClip(const QRegion &region, ClipMode mode); // region in picture pixels
    void resetClip();

    // The path bracket: while it is open, geometry goes into the path and is not painted.
    void beginPath();
    void endPath() { m_pathOpen = false; }
    bool pathOpen() const { return m_pathOpen; }
    void abortPath();
    void closeFigure();
    void fillPath();
    void strokePath();
    void strokeAndFillPath();
    void selectClipPath(ClipMode mode);
    // The path's curves become the lines that draw them; the path becomes the outline its
    // stroke with the current pen would fill.
    void flattenPath();
    void widenPath();

    // A DIB, if the picture can still afford to decode it; else a null image.
    QImage decodeBitmap(QByteArrayView header, QByteArrayView bits, bool usesPaletteIndices = false,
                        bool keepAlpha = false);
    QImage decodePackedBitmap(QByteArrayView packed, bool usesPaletteIndices = false)
    {
        const qsizetype start = dibHeaderAndTableSize(packed, usesPaletteIndices);
        return start ? decodeBitmap(packed.first(start), packed.sliced(start), usesPaletteIndices) : QImage();
    }

    // For drawing that brings its own pens, brushes and clip (EMF+): whether the picture
    // could be made, the painting, and the budget it is done under. paintOwn gives draw the
    // painter over the picture, clipped to clip in picture pixels (null: not clipped), and
    // puts the painter back as it was afterwards.
    bool canPaint() const { return m_painter != nullptr; }
    void paintOwn(const QRegion *clip, const std::function<void(QPainter &)> &draw);
    bool spend(double work);
    // Spends what the rasterizer adds to the fill of a shape in picture pixels, about to be
    // filled smoothed or on whole pixels, besides its pixels and the rows its edges cross;
    // false once the work is spent, and the shape is not painted. A line's outline, not yet
    // made, is its path counted for both of its sides.
    bool affordsRasterizing(const QPainterPath &pixels, bool smooth, double sides = 1);
    void noteDrawn(const QRectF &pixels);

private:
    QPointF toPixels(QPointF logical) const;
    QPainterPath toPixels(const QPainterPath &logical) const;
    double lengthScale() const;
    void shape(const QPainterPath &logical, bool fill, bool stroke);
    void paint(QPainterPath pixels, bool fill, bool stroke);
    void continuePath(const QPainterPath &pixels);
    // Discs at both ends of each open figure of a line, as wide as the pen.
    void paintRoundEnds(const QPainterPath &line, const QPen &pen);
    bool prepareRop();
    QPen makePen() const;
    void applyClip();
    void clipPainter(const QRegion *clip);

    QImage m_image; // the part of the picture that is painted
    std::unique_ptr<QPainter> m_painter;
    GdiState m_state;
    QPainterPath m_path; // picture pixels
    bool m_pathOpen = false;
    bool m_drawn = false;
    // Why painting stopped before the end: the work counted, or the far deadline behind it.
    enum class Cut { None, Work, Clock };
    Cut m_cut = Cut::None;
    double m_work = 0;
    double m_budget;
    QDeadlineTimer m_deadline;
};

} // namespace metafile
