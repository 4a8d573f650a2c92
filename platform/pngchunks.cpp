// SPDX-License-Identifier: GPL-3.0-or-later
#include "pngchunks.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr qint64 SignatureSize = 8;
// Chunks beside the image data that are larger than this are not what a picture needs.
constexpr qint64 ChunkLimit = 1024 * 1024;
// The chunk headers are read from pieces of the file this large, so that a file of many
// small chunks costs a read per piece rather than per chunk.
constexpr qint64 PieceSize = 64 * 1024;

// The eight bytes of the chunk header at a place in the file, read through a piece of it.
class ChunkHeaders
{
public:
    explicit ChunkHeaders(QFile &file)
        : m_file(file)
    {}

    bool read(qint64 at, char *header)
    {
        if (at < m_pieceStart || at + 8 > m_pieceStart + m_piece.size()) {
            if (!m_file.seek(at))
                return false;
            m_piece = m_file.read(PieceSize);
            m_pieceStart = at;
            if (m_piece.size() < 8)
                return false;
        }
        std::copy_n(m_piece.constData() + (at - m_pieceStart), 8, header);
        return true;
    }

private:
    QFile &m_file;
    QByteArray m_piece;
    qint64 m_pieceStart = 0;
};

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
    // However many chunks there are, each is at least twelve bytes of the bounded file: the
    // walk takes a time in proportion to its bytes.
    ChunkHeaders headers(file);
    while (at < end) {
        char header[8];
        if (at + 8 > end || !headers.read(at, header)) {
            keep(ranges, at, end - at);
            break;
        }
        const quint32 length = qFromBigEndian<quint32>(header);
        const char *type = header + 4;
        const qint64 chunkEnd = at + 12 + qint64(length);
        if (std::equal(type, type + 4, "IDAT")) {
            // An empty one adds nothing to the pixels but the decoder's work.
            if (length > 0)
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
