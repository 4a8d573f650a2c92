// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "metafile.h"
#include "playback.h"
#include "recordreader.h"

namespace metafile {

// Plays a 16-bit Windows metafile, with or without its placeable header.
class WmfPlayer final : public Playback
{
public:
    // Outside code cannot construct a player, so it comes through here; the view owns nothing, and
    // the bytes must stay alive throughout the call.
    static Picture render(QByteArrayView data, QSize shown);

private:
    WmfPlayer(QSize size, QSize shown, QRectF window, int mapMode);

    QTransform transform() const override;
    void play(QByteArrayView records);
    void playRecord(int function, RecordReader &r, bool hasBitmap);
    // The reader comes by reference, so a change made to it here remains for the caller.
    bool playState(int function, RecordReader &r);
    bool playObject(int function, RecordReader &r);
    bool playShape(int function, RecordReader &r);
    bool playText(int function, RecordReader &r);
    // Alone among the bool methods, this one also receives hasBitmap from its caller.
    bool playBitmap(int function, RecordReader &r, bool hasBitmap);
};

} // namespace metafile
