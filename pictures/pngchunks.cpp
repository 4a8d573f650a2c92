// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/pngchunks.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>

namespace {

constexpr qint64 SignatureSize = 8;
// Chunks beside the image data that are larger than this are not what a picture needs.
constexpr qint64 ChunkLimit = 1024 * 1024;
// The chunk headers are read from pieces of the file this large, so that a file of many
// small chunks costs a read per piece rather than per chunk.
constexpr qint64 PieceSize = 64 * 1024;
// Image data chunks this small are given to the decoder as one when they follow each other:
// each costs it a few reads of its own, which for larger ones is little beside their data.
constexpr quint32 SmallChunkLength = 1024;
// The most a chunk's length field may say.
constexpr qint64 MaxChunkLength = 0x7FFFFFFF;
static_assert(PieceSize >= 12 + SmallChunkLength);
// The most pieces the decoder's view of a file is made of. Past a wrong check value small
// chunks are no longer merged, and a damaged file of tiny chunks with left-out ones between
// them would need a piece for each: the file is cut there instead, as a file that ends early.
constexpr qsizetype MaxPieces = 64 * 1024;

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

// A chunk the decoder is not given: one that only describes the picture, or an extra too
// long to be real.
bool leftOut(const char *type, quint32 length)
{
    return isAncillary(type) && (length > ChunkLimit || describesOnly(type));
}

// The file's bytes, read a piece at a time, so that a file of many small chunks costs a read
// per piece rather than per chunk.
class FilePieces
{
public:
    explicit FilePieces(QFile &file)
        : m_file(file)
    {}

    // count bytes from at, or false where the file has fewer there.
    bool read(qint64 at, qint64 count, char *into)
    {
        while (count > 0) {
            const QByteArrayView bytes = piece(at);
            if (bytes.isEmpty())
                return false;
            const qint64 step = std::min(count, bytes.size());
            std::copy_n(bytes.data(), step, into);
            into += step;
            at += step;
            count -= step;
        }
        return true;
    }

    // count bytes from at as they lie in one piece, for count at most a piece; empty where the
    // file has fewer there.
    QByteArrayView whole(qint64 at, qint64 count)
    {
        if (at < m_pieceStart || at + count > m_pieceStart + m_piece.size()) {
            if (!m_file.seek(at))
                return {};
            m_piece = m_file.read(PieceSize);
            m_pieceStart = at;
            if (m_piece.size() < count)
                return {};
        }
        return QByteArrayView(m_piece).sliced(at - m_pieceStart, count);
    }

private:
    // The bytes from at to the end of the piece that holds them.
    QByteArrayView piece(qint64 at)
    {
        if (at < m_pieceStart || at >= m_pieceStart + m_piece.size()) {
            if (!m_file.seek(at))
                return {};
            m_piece = m_file.read(PieceSize);
            m_pieceStart = at;
        }
        return QByteArrayView(m_piece).sliced(at - m_pieceStart);
    }

    QFile &m_file;
    QByteArray m_piece;
    qint64 m_pieceStart = 0;
};

// Consecutive small image data chunks, each whole within the bounded file and its check value right.
struct DataRun {
    int chunks = 0;
    qint64 end = 0; // where the chunk after the last one starts
    qint64 dataLength = 0;
    quint32 checkValue = 0;     // of the type and all the data, as one chunk's would be
    bool badCheckAfter = false; // the run ends before a chunk whose check value is wrong
};

DataRun dataRunAt(FilePieces &pieces, qint64 at, qint64 end)
{
    // Of the type alone, from which each chunk's goes on over its data.
    const uLong typeCheckValue = crc32(0, reinterpret_cast<const Bytef *>("IDAT"), 4);
    DataRun run{0, at, 0, quint32(typeCheckValue)};
    char header[8];
    qint64 next = at; // the chunk looked at, which may be one left out
    while (next + 8 <= end && pieces.read(next, 8, header)) {
        const quint32 length = qFromBigEndian<quint32>(header);
        const qint64 chunkEnd = next + 12 + qint64(length);
        if (chunkEnd > end)
            break;
        if (!std::equal(header + 4, header + 8, "IDAT")) {
            if (!leftOut(header + 4, length))
                break;
            next = chunkEnd;
            continue;
        }
        // A larger chunk costs the decoder little beside its data, and is given as it is.
        if (length > SmallChunkLength || run.dataLength + length > MaxChunkLength)
            break;
        const QByteArrayView chunk = pieces.whole(next, 12 + qint64(length));
        if (chunk.isEmpty())
            break;
        const auto *data = reinterpret_cast<const Bytef *>(chunk.data() + 8);
        if (quint32(crc32(typeCheckValue, data, length)) != qFromBigEndian<quint32>(chunk.data() + 8 + length)) {
            run.badCheckAfter = true;
            break;
        }
        run.checkValue = quint32(crc32(run.checkValue, data, length));
        run.dataLength += length;
        run.end = next = chunkEnd;
        ++run.chunks;
    }
    return run;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

void keep(QList<BoundedFileReader::Range> &ranges, qint64 start, qint64 length)
{
    if (length <= 0)
        return;
    const auto adjoins = [&](const BoundedFileReader::Range &last) {
        return last.bytes.isNull() && last.chunksLength == 0 && last.start + last.length == start;
    };
    if (!ranges.isEmpty() && adjoins(ranges.last()))
        ranges.last().length += length;
    else
        ranges.append({start, length});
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
    FilePieces pieces(file);
    // Once a check value is wrong, the chunks are given as they are, so that the decoder
    // finds it where it is.
    bool merging = true;
    while (at < end && ranges.size() < MaxPieces) {
        char header[8];
        if (at + 8 > end || !pieces.read(at, 8, header)) {
            keep(ranges, at, end - at);
            break;
        }
        const quint32 length = qFromBigEndian<quint32>(header);
        const char *type = header + 4;
        const qint64 chunkEnd = at + 12 + qint64(length);
        if (std::equal(type, type + 4, "IDAT")) {
            // The decoder reads each chunk in a few small reads of its own: a run of them
            // reaches it as one, checked here as the decoder would have.
            const DataRun run = merging ? dataRunAt(pieces, at, end) : DataRun{};
            if (run.badCheckAfter)
                merging = false;
            if (run.chunks >= 2) {
                ranges.append(BoundedFileReader::Range::of(bigEndian(quint32(run.dataLength)) + "IDAT"));
                ranges.append(BoundedFileReader::Range::chunkData(at, run.end - at, run.dataLength));
                ranges.append(BoundedFileReader::Range::of(bigEndian(run.checkValue)));
                at = run.end;
                continue;
            }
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
