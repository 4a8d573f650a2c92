// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/metafile/metafile.h"

#include "pictures/metafile/emfplayer.h"
#include "pictures/metafile/messages.h"
#include "pictures/metafile/recordreader.h"
#include "pictures/metafile/wmfplayer.h"

namespace metafile {

// Tells the format from the leading bytes and hands the same bytes to the player for it; bytes
// that fit neither format give a null image with an error, and no player is called.
Format detect(QByteArrayView data)
{
    RecordReader r(data);
    const std::uint32_t first = r.u32();
    if (!r.ok())
        return Format::None;
    if (first == PlaceableKey)
        return Format::Wmf;
    if (first == 1 && r.seek(40) && r.u32() == EmfSignature)
        return Format::Emf;
    // A WMF without the placeable key has only its header to be known by, so reading starts over
    // from the first byte.
    r = RecordReader(data);
    const int type = r.u16();
    const int headerWords = r.u16();
    const int version = r.u16();
    if (r.ok() && (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300))
        return Format::Wmf;
    return Format::None;
}

Picture render(QByteArrayView data, QSize visible)
{
    switch (detect(data)) {
    case Format::Wmf: return WmfPlayer::render(data, visible);
    case Format::Emf: return EmfPlayer::render(data, visible);
    case Format::None: break;
    }
    return {{}, messages::notMetafile()};
}

} // namespace metafile
