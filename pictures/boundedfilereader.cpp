// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/boundedfilereader.h"

#include <QtEndian>

#include <algorithm>

namespace {

constexpr qint64 PieceSize = 64 * 1024;
constexpr qint64 ChunkHeaderSize = 8, ChunkCheckSize = 4;

} // namespace

BoundedFileReader::BoundedFileReader(QFile &file, QList<Range> ranges)
    : m_file(file)
    , m_ranges(std::move(ranges))
{
    m_rangeStarts.reserve(m_ranges.size());
    for (const Range &range : std::as_const(m_ranges)) {
        m_rangeStarts.append(m_size);
        m_size += range.length;
    }
    // Buffered: the PNG decoder reads every chunk in three small pieces, and a file may hold
    // millions of chunks.
    open(QIODevice::ReadOnly);
}

bool BoundedFileReader::seek(qint64 position)
{
    if (position < 0 || !QIODevice::seek(position))
        return false;
    m_at = position;
    return true;
}

qint64 BoundedFileReader::readData(char *data, qint64 maxSize)
{
    qint64 done = 0;
    // A view may have many ranges: the first one read is found by halving, not by walking.
    const auto first = std::upper_bound(m_rangeStarts.cbegin(), m_rangeStarts.cend(), m_at);
    if (first == m_rangeStarts.cbegin())
        return 0;
    const qsizetype firstIndex = first - m_rangeStarts.cbegin() - 1;
    qint64 rangeStart = m_rangeStarts[firstIndex]; // where the current range starts in the view
    for (qsizetype index = firstIndex; index < m_ranges.size(); ++index) {
        const Range &range = m_ranges[index];
        if (done == maxSize)
            break;
        const qint64 rangeEnd = rangeStart + range.length;
        if (m_at < rangeEnd) {
            const qint64 offset = m_at - rangeStart;
            const qint64 wanted = std::min(maxSize - done, range.length - offset);
            if (range.chunksLength != 0) {
                const qint64 got = readChunkData(index, offset, data + done, wanted);
                if (got < 0)
                    return done > 0 ? done : -1;
                done += got;
                m_at += got;
                if (got < wanted)
                    break;
                rangeStart = rangeEnd;
                continue;
            }
            if (!range.bytes.isNull()) {
                std::copy_n(range.bytes.constData() + offset, wanted, data + done);
                done += wanted;
                m_at += wanted;
                rangeStart = rangeEnd;
                continue;
            }
            // Seeking drops the file's buffer, so only where the next bytes are elsewhere.
            if (m_file.pos() != range.start + offset && !m_file.seek(range.start + offset))
                return done > 0 ? done : -1;
            const qint64 got = m_file.read(data + done, wanted);
            if (got < 0)
                return done > 0 ? done : -1;
            done += got;
            m_at += got;
            // The file ended before the range did: it is shorter now than when it was measured.
            if (got < wanted)
                break;
        }
        rangeStart = rangeEnd;
    }
    return done;
}

QByteArrayView BoundedFileReader::fileBytes(qint64 at, qint64 count)
{
    if (at < m_pieceStart || at >= m_pieceStart + m_piece.size()) {
        if (!m_file.seek(at))
            return {};
        m_piece = m_file.read(PieceSize);
        m_pieceStart = at;
    }
    const qint64 offset = at - m_pieceStart;
    return QByteArrayView(m_piece).sliced(offset, std::min(count, m_piece.size() - offset));
}

qint64 BoundedFileReader::readChunkData(qsizetype index, qint64 offset, char *data, qint64 wanted)
{
    const Range &range = m_ranges[index];
    const qint64 chunksEnd = range.start + range.chunksLength;
    // Decoders read on from where they were; only a step back walks the run from its start.
    if (m_cursor.range != index || m_cursor.offset > offset)
        m_cursor = {index, 0, range.start, 0};
    // A run may be millions of chunks of a byte each: the loop works on a copy of the cursor
    // and on the piece of the file in place.
    ChunkCursor cursor = m_cursor;
    qint64 done = 0;
    while (done < wanted) {
        if (cursor.leftInChunk == 0) {
            // The walk checked these chunks; a file changed since may hold anything, and then
            // the run ends where its bytes do.
            if (cursor.fileAt + ChunkHeaderSize > chunksEnd)
                break;
            char copied[ChunkHeaderSize];
            QByteArrayView header = fileBytes(cursor.fileAt, ChunkHeaderSize);
            if (header.size() < ChunkHeaderSize) {
                qint64 got = 0;
                while (got < ChunkHeaderSize) {
                    const QByteArrayView bytes = fileBytes(cursor.fileAt + got, ChunkHeaderSize - got);
                    if (bytes.isEmpty()) {
                        m_cursor = cursor;
                        return done > 0 ? done : -1;
                    }
                    std::copy_n(bytes.data(), bytes.size(), copied + got);
                    got += bytes.size();
                }
                header = QByteArrayView(copied, ChunkHeaderSize);
            }
            cursor.fileAt += ChunkHeaderSize;
            const qint64 length = qFromBigEndian<quint32>(header.data());
            // Chunks left out between those of the image data are passed over whole.
            if (length == 0 || !std::equal(header.data() + 4, header.data() + 8, "IDAT"))
                cursor.fileAt += length + ChunkCheckSize;
            else
                cursor.leftInChunk = length;
            continue;
        }
        const qint64 skip = offset - cursor.offset;
        const qint64 step = std::min({cursor.leftInChunk, skip > 0 ? skip : wanted - done, chunksEnd - cursor.fileAt});
        if (step <= 0)
            break;
        qint64 taken = step;
        if (skip <= 0) {
            const QByteArrayView bytes = fileBytes(cursor.fileAt, step);
            if (bytes.isEmpty()) {
                m_cursor = cursor;
                return done > 0 ? done : -1;
            }
            taken = bytes.size();
            if (taken < 16) {
                for (qint64 i = 0; i < taken; ++i)
                    data[done + i] = bytes[i];
            } else {
                std::copy_n(bytes.data(), taken, data + done);
            }
            done += taken;
        }
        cursor.offset += taken;
        cursor.fileAt += taken;
        cursor.leftInChunk -= taken;
        if (cursor.leftInChunk == 0)
            cursor.fileAt += ChunkCheckSize;
    }
    m_cursor = cursor;
    return done;
}
