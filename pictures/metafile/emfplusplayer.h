// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/emfpluscanvas.h"
#include "pictures/metafile/emfplusnumbers.h"
#include "pictures/metafile/emfplusobjects.h"
#include "pictures/metafile/recordreader.h"

#include <QFont>
#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace metafile {

// Plays the EMF+ records (GDI+ drawing) that an enhanced metafile carries in its comments:
// its own object table, world and page transforms, clipping, and its shapes, text and
// images, painted on the EMF player's picture under the same work budget.
class EmfPlusPlayer
{
public:
    explicit EmfPlusPlayer(EmfPlusCanvas &canvas);

    // Whether a record of this type is drawn (or rightly ignored) here: whether it has a row
    // in the table of records.
    static bool plays(std::uint16_t type);

    // The records of one comment, after its "EMF+" signature.
    void play(QByteArrayView records);
    // An EMF+ header has come: from here on the plain records are the EMF+ part's fallback,
    // to be drawn only where the last EMF+ record asked for them (GetDC).
    bool started() const { return m_started; }
    bool plainRecordsWanted() const { return m_plainWanted; }
    // Something was left out: an image that could not be decoded, or one drawn that is not there.
    bool isIncomplete() const { return m_incomplete; }

private:
    struct State {
        QTransform world;
        int pageUnit = emfplus::Pixel;
        double pageScale = 1;
        std::optional<QPainterPath> clip; // picture pixels
        QRegion clipRegion;               // the same, as painting clips to it
        bool smooth = true;
    };

    // What a record of each type does: one function a record, grouped below by family, and
    // defined in a file a family (emfplusstaterecords.cpp, emfplusshaperecords.cpp,
    // emfplustextrecords.cpp, emfplusimagerecords.cpp).
    using RecordFunction = void (EmfPlusPlayer::*)(std::uint16_t flags, RecordReader &r);
    struct RecordEntry {
        emfplus::RecordType type;
        RecordFunction play;
    };
    static const RecordEntry *entryFor(std::uint16_t type);
    void playRecord(std::uint16_t type, std::uint16_t flags, RecordReader &r);

    // The stream and its objects.
    void header(std::uint16_t flags, RecordReader &r);
    void defineObject(std::uint16_t flags, RecordReader &r);
    // Records that change nothing that is drawn here, played by doing nothing.
    void ignore(std::uint16_t flags, RecordReader &r);

    // The world and page transforms.
    void setWorldTransform(std::uint16_t flags, RecordReader &r);
    void resetWorldTransform(std::uint16_t flags, RecordReader &r);
    void multiplyWorldTransform(std::uint16_t flags, RecordReader &r);
    void translateWorldTransform(std::uint16_t flags, RecordReader &r);
    void scaleWorldTransform(std::uint16_t flags, RecordReader &r);
    void rotateWorldTransform(std::uint16_t flags, RecordReader &r);
    void setPageTransform(std::uint16_t flags, RecordReader &r);
    void applyWorld(std::uint16_t flags, const QTransform &m);

    // The graphics state: smoothing, saved states and containers.
    void setAntiAliasMode(std::uint16_t flags, RecordReader &r);
    void save(std::uint16_t flags, RecordReader &r);
    void beginContainer(std::uint16_t flags, RecordReader &r);
    void beginContainerNoParams(std::uint16_t flags, RecordReader &r);
    void restore(std::uint16_t flags, RecordReader &r);
    void endContainer(std::uint16_t flags, RecordReader &r);
    void pushState(const QTransform &container, RecordReader &r);
    void popState(RecordReader &r);

    // Clipping.
    void resetClip(std::uint16_t flags, RecordReader &r);
    void setClipRect(std::uint16_t flags, RecordReader &r);
    void setClipPath(std::uint16_t flags, RecordReader &r);
    void setClipRegion(std::uint16_t flags, RecordReader &r);
    void offsetClip(std::uint16_t flags, RecordReader &r);

    // Shapes.
    void clear(std::uint16_t flags, RecordReader &r);
    void fillRects(std::uint16_t flags, RecordReader &r);
    void drawRects(std::uint16_t flags, RecordReader &r);
    void fillPolygon(std::uint16_t flags, RecordReader &r);
    void drawLines(std::uint16_t flags, RecordReader &r);
    void drawBeziers(std::uint16_t flags, RecordReader &r);
    void fillEllipse(std::uint16_t flags, RecordReader &r);
    void drawEllipse(std::uint16_t flags, RecordReader &r);
    void fillPie(std::uint16_t flags, RecordReader &r);
    void drawPie(std::uint16_t flags, RecordReader &r);
    void drawArc(std::uint16_t flags, RecordReader &r);
    void fillPath(std::uint16_t flags, RecordReader &r);
    void drawPath(std::uint16_t flags, RecordReader &r);
    void fillRegion(std::uint16_t flags, RecordReader &r);
    void fillClosedCurve(std::uint16_t flags, RecordReader &r);
    void drawClosedCurve(std::uint16_t flags, RecordReader &r);
    void drawCurve(std::uint16_t flags, RecordReader &r);
    // What the fill and draw records of one shape share: they differ in the brush a fill
    // reads first and in being filled or stroked.
    void rects(std::uint16_t flags, RecordReader &r, bool filled);
    void ellipse(std::uint16_t flags, RecordReader &r, bool filled);
    void pie(std::uint16_t flags, RecordReader &r, bool filled, bool closed);
    void closedCurve(std::uint16_t flags, RecordReader &r, bool filled);
    void fillEverything(const QBrush &brush);

    // Text.
    void drawString(std::uint16_t flags, RecordReader &r);
    void drawDriverString(std::uint16_t flags, RecordReader &r);
    // The record's font at its size on the picture, and its brush; none when nothing can be drawn.
    struct TextStyle {
        QFont font;
        QBrush brush;
        QTransform total;
        double scale; // world units to pixels
    };
    std::optional<TextStyle> textStyle(std::uint16_t flags, RecordReader &r);
    // Text of this many characters whose run lies within bounds, in picture pixels: painted
    // by draw with the painter set to its style, if any of it can show and the picture
    // can pay for it.
    void paintText(const TextStyle &style, qsizetype characters, const QRectF &bounds,
                   const std::function<void(QPainter &)> &draw);

    // Images.
    void drawImage(std::uint16_t flags, RecordReader &r);
    void drawImagePoints(std::uint16_t flags, RecordReader &r);
    // The image a record draws and its source rectangle, read up to the destination; null
    // when the image is missing, and then the picture is incomplete.
    const PlusImage *imageSource(std::uint16_t flags, RecordReader &r, QRectF &source);
    void drawImageFrom(const PlusImage &image, const QRectF &source, const QTransform &sourceToWorld);

    double unitScale(int unit, bool vertical) const; // one unit in reference device pixels
    QTransform total() const;                        // world units to picture pixels
    QBrush brushFor(std::uint16_t flags, std::uint32_t value) const;
    const PlusPen *penAt(std::uint32_t index) const;
    template <typename T> const T *objectAt(std::uint32_t index) const
    {
        return index < m_objects.size() ? std::get_if<T>(&m_objects[index]) : nullptr;
    }

    void fill(const QPainterPath &world, const QBrush &brush);
    void stroke(const QPainterPath &world, const PlusPen &pen);
    // A fill record fills with its brush; a draw record strokes with the pen its flags name.
    void fillOrStroke(const QPainterPath &world, bool filled, std::uint16_t flags, std::uint32_t brush);
    void paintPixels(QPainterPath pixels, const QBrush &brush, double work);
    // The clip painting takes, in picture pixels; null where nothing is clipped.
    const QRegion *paintClip() const;
    void setClip(const QPainterPath &pixels, int mode);
    void paintImage(const QImage &image, const QRectF &source, const QTransform &sourceToWorld);
    bool afford(qint64 pixels);

    EmfPlusCanvas &m_canvas;
    State m_state;
    std::vector<std::pair<std::uint32_t, State>> m_saved;
    std::array<PlusObject, emfplus::ObjectSlots> m_objects;
    QSizeF m_dpi{96, 96};
    bool m_started = false;
    bool m_plainWanted = false;
    bool m_incomplete = false;

    // An object too large for one record comes in pieces.
    int m_pendingId = -1;
    int m_pendingType = 0;
    qint64 m_pendingTotal = 0;
    QByteArray m_pending;
};

} // namespace metafile
