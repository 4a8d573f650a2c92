// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/emfpluscanvas.h"
#include "pictures/metafile/emfplusobjects.h"
#include "pictures/metafile/recordreader.h"

#include <QPainterPath>
#include <QRegion>
#include <QTransform>

#include <array>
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

    // Whether a record of this type is drawn (or rightly ignored) here.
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
        int pageUnit = 2; // pixels
        double pageScale = 1;
        std::optional<QPainterPath> clip; // picture pixels
        QRegion clipRegion;               // the same, as painting clips to it
        bool smooth = true;
    };

    void playRecord(std::uint16_t type, std::uint16_t flags, RecordReader &r);
    bool playState(std::uint16_t type, std::uint16_t flags, RecordReader &r);
    bool playShape(std::uint16_t type, std::uint16_t flags, RecordReader &r);
    bool playText(std::uint16_t type, std::uint16_t flags, RecordReader &r);
    bool playImage(std::uint16_t type, std::uint16_t flags, RecordReader &r);
    void defineObject(std::uint16_t flags, RecordReader &r);

    double unitScale(int unit, bool vertical) const; // one unit in reference device pixels
    QTransform total() const;                        // world units to picture pixels
    QBrush brushFor(std::uint16_t flags, std::uint32_t value) const;
    const PlusPen *penAt(std::uint32_t index) const;
    template <typename T> const T *objectAt(std::uint32_t index) const;

    void fill(const QPainterPath &world, const QBrush &brush);
    void stroke(const QPainterPath &world, const PlusPen &pen);
    // A fill record fills with its brush; a draw record strokes with the pen its flags name.
    void fillOrStroke(const QPainterPath &world, bool filled, std::uint16_t flags, std::uint32_t brush);
    void paintPixels(QPainterPath pixels, const QBrush &brush, double work);
    void setClip(const QPainterPath &pixels, int mode);
    void drawImage(const QImage &image, const QRectF &source, const QTransform &sourceToWorld);
    bool afford(qint64 pixels);

    EmfPlusCanvas &m_canvas;
    State m_state;
    std::vector<std::pair<std::uint32_t, State>> m_saved;
    std::array<PlusObject, 64> m_objects;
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
