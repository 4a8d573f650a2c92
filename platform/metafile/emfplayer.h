// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile.h"
#include "playback.h"
#include "recordreader.h"

namespace metafile {

// Plays an enhanced (32-bit) metafile. EMF+ records riding in comments are skipped: every
// writer that uses them also writes the plain records.
class EmfPlayer final : public Playback
{
public:
    static Picture render(QByteArrayView data, QSize visible);

private:
    EmfPlayer(QSize size, const QTransform &deviceToPicture, QSizeF pixelsPerMillimetre);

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

    QTransform m_deviceToPicture;
    QSizeF m_pixelsPerMillimetre;
    bool m_sawEmfPlus = false;
};

} // namespace metafile
