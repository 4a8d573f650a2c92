// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/metafile/metafile.h"
#include "pictures/metafile/playback.h"
#include "pictures/metafile/recordreader.h"

namespace metafile {

// The first four bytes of a WMF that starts with a placeable header.
inline constexpr std::uint32_t PlaceableKey = 0x9AC6CDD7;

// Plays a 16-bit Windows metafile, with or without its placeable header.
class WmfPlayer final : public Playback
{
public:
    static Picture render(QByteArrayView data, QSize visible, const PlayLimits &limits = {});

private:
    // canvas: what is painted of the picture, which is picture pixels large.
    WmfPlayer(QSize canvas, QSizeF picture, QRectF window, int mapMode, const PlayLimits &limits);

    QTransform transform() const override;
    // true when playback reached the end record, false when a damaged record stopped it.
    bool play(QByteArrayView records);
    void playRecord(int function, RecordReader &r, bool hasBitmap);
    bool playState(int function, RecordReader &r);
    bool playObject(int function, RecordReader &r);
    bool playShape(int function, RecordReader &r);
    bool playText(int function, RecordReader &r);
    bool playBitmap(int function, RecordReader &r, bool hasBitmap);

    QSizeF m_picture;
};

} // namespace metafile
