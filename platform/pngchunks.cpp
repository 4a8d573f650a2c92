// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngchunks.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr qint64 SignatureSize = 8;
// Chunks beside the image data that are larger than this are not what a picture needs.
constexpr qint64 ChunkLimit = 1024 * 1024;
// More chunks than a picture of the largest allowed size is written in.
constexpr int MaxChunks = 100'000;

void keep(QList<BoundedFileReader::Range> &ranges, qint64 start, qint64 length)
{
    if (length <= 0)
        return;
    if (!ranges.isEmpty() && ranges.last().start + ranges.last().length == start)
        ranges.last().length += length;
    else
        ranges.append({start, length});
}

bool isAncillary(const char *type)
{
    return (type[0] & 0x20) != 0;
}

// Chunks whose data the decoder inflates or stores, and which no pixel depends on.
bool describesOnly(const char *type)
{
    static constexpr const char *Described[] = {"tEXt", "zTXt", "iTXt", "iCCP", "eXIf", "sPLT"};
    return std::any_of(std::begin(Described), std::end(Described),
                       [&](const char *name) { return std::equal(name, name + 4, type); });
}

} // namespace

QList<BoundedFileReader::Range> pngChunksToRead(QFile &file, qint64 limit)
{
    const qint64 end = std::min(file.size(), limit);
    QList<BoundedFileReader::Range> ranges;
    keep(ranges, 0, std::min(end, SignatureSize));
    qint64 at = SignatureSize;
    bool ended = false;
    for (int chunk = 0; chunk < MaxChunks && at < end; ++chunk) {
        char header[8];
        if (!file.seek(at) || file.read(header, 8) != 8) {
            keep(ranges, at, end - at);
            break;
        }
        const quint32 length = qFromBigEndian<quint32>(header);
        const char *type = header + 4;
        const qint64 chunkEnd = at + 12 + qint64(length);
        if (std::equal(type, type + 4, "IDAT")) {
            keep(ranges, at, std::min(chunkEnd, end) - at);
            at = chunkEnd;
            continue;
        }
        const bool tooLong = length > ChunkLimit || chunkEnd > end;
        if (isAncillary(type) && (tooLong || describesOnly(type))) {
            at = chunkEnd; // left out
            continue;
        }
        if (tooLong)
            break; // cut before it
        keep(ranges, at, chunkEnd - at);
        if (std::equal(type, type + 4, "IEND")) {
            ended = true;
            break;
        }
        at = chunkEnd;
    }
    if (!ended)
        ranges.append(BoundedFileReader::Range::of(QByteArray("\0\0\0\0IEND\xAE\x42\x60\x82", 12)));
    file.seek(0);
    return ranges;
}
