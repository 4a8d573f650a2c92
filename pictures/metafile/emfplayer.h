// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/emfpluscanvas.h"
#include "pictures/metafile/emfplusplayer.h"
#include "pictures/metafile/metafile.h"
#include "pictures/metafile/playback.h"
#include "pictures/metafile/recordreader.h"

namespace metafile {

// " EMF", the signature 40 bytes into an EMF's header record.
inline constexpr std::uint32_t EmfSignature = 0x464D4520;

// Plays an enhanced (32-bit) metafile, and the EMF+ records riding in its comments: where
// they come, they are the picture and the plain records after them their fallback.
class EmfPlayer final : public Playback, private EmfPlusCanvas
{
public:
    // Given left, it is set to the work and time that the picture left, for a try at the
    // same picture after it.
    static Picture render(QByteArrayView data, QSize visible, const PlayLimits &limits = {},
                          PlayLimits *left = nullptr);

private:
    enum class Plus { Draw, Ignore };
    EmfPlayer(QImage canvas, const QTransform &deviceToPicture, QSizeF pixelsPerMillimetre, Plus plus,
              const PlayLimits &limits);

    bool plusPaintable() const override { return canPaint(); }
    void plusPaint(const QRegion *clip, const std::function<void(QPainter &)> &draw) override { paintOwn(clip, draw); }
    QSize plusSize() const override { return size(); }
    QTransform plusDeviceToPicture() const override { return m_deviceToPicture; }
    bool plusSpend(double work) override { return spend(work); }
    bool plusExhausted() const override { return isExhausted(); }
    bool plusRasterized(const QPainterPath &pixels, bool smooth) override { return affordsRasterizing(pixels, smooth); }
    void plusDrawn(const QRectF &pixels) override { noteDrawn(pixels); }
    PlusImage plusEmbeddedPicture(QByteArrayView metafile) override;
    // Why the picture is shown only in part, its own playback first, then a metafile
    // drawn inside it that was itself cut short.
    QString cutShort(bool reachedEnd) const;

    QTransform transform() const override;
    // true when playback reached the end record, false when a damaged record stopped it.
    bool play(QByteArrayView data, qsizetype start);
    void playRecord(std::uint32_t type, RecordReader &r, const RecordReader &record);
    bool playState(std::uint32_t type, RecordReader &r);
    bool playClip(std::uint32_t type, RecordReader &r);
    bool playObject(std::uint32_t type, RecordReader &r, const RecordReader &record);
    bool playShape(std::uint32_t type, RecordReader &r);
    bool playPath(std::uint32_t type, RecordReader &r);
    bool playText(std::uint32_t type, RecordReader &r, const RecordReader &record);
    bool playBitmap(std::uint32_t type, RecordReader &r, const RecordReader &record);
    // One EmrText of a text record, r at its start and left past it: before is where it starts
    // in the record, after how many bytes of the record's fixed part follow it at the least.
    // UTF-16 text of a record, in the Symbol font as the characters it draws.
    QString wideText(QByteArrayView bytes) const;
    void playEmrText(RecordReader &r, const RecordReader &record, bool wide, qint64 before, qint64 after);
    void polyDraw(const QPolygonF &points, QByteArrayView kinds);
    void playRegion(std::uint32_t type, RecordReader &r);
    void playGradient(RecordReader &r);
    // A blit whose source pixels may be masked: where the mask is set the foreground raster
    // operation applies, where it is clear the background one.
    void maskedBitmap(const QRectF &destination, const QImage &source, const QRectF &sourceRect, const QImage &mask,
                      QPoint maskOrigin, quint32 foreground, quint32 background);

    QTransform m_deviceToPicture;
    QSizeF m_pixelsPerMillimetre;
    Plus m_plusMode;
    PlayLimits m_limits;
    QString m_embeddedNotice; // the first embedded picture shown in part: why
    EmfPlusPlayer m_plus{*this};
};

} // namespace metafile
