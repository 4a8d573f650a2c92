// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QList>

// A read-only view of an open file that a picture decoder reads instead of the file: it
// shows only the byte ranges it is given, one after the other, so a decoder never reads
// past the bound they make up, however large the file says it is or is. A range may also
// be a few bytes of its own, put in place of the file's, or the data of a run of whole PNG
// chunks, their headers and checks left out, so that a decoder reads many chunks as one.
// The file is read as the decoder asks, never mapped.
class BoundedFileReader final : public QIODevice
{
public:
    struct Range {
        qint64 start;
        qint64 length;
        QByteArray bytes = {}; // when not null, shown instead of the file's bytes
        // When not zero: the file from start on holds this many bytes of whole PNG chunks, and
        // length is the sum of the image data chunks' data, which is all that shows.
        qint64 chunksLength = 0;

        static Range of(const QByteArray &bytes) { return {0, bytes.size(), bytes}; }
        static Range chunkData(qint64 start, qint64 chunksLength, qint64 dataLength)
        {
            return {start, dataLength, {}, chunksLength};
        }
    };

    // The file must stay open for as long as this reads from it.
    BoundedFileReader(QFile &file, QList<Range> ranges);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 position) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    // Where reading the data of a run of chunks has got to, so that reading on costs no walk.
    struct ChunkCursor {
        qsizetype range = -1;
        qint64 offset = 0;      // in the range's data
        qint64 fileAt = 0;      // the next of the file's bytes to look at
        qint64 leftInChunk = 0; // of the current chunk's data
    };

    qint64 readChunkData(qsizetype index, qint64 offset, char *data, qint64 wanted);
    // Up to count of the file's bytes from at, through a piece of the file held here; empty
    // where the file has none there.
    QByteArrayView fileBytes(qint64 at, qint64 count);

    QFile &m_file;
    ChunkCursor m_cursor;
    QByteArray m_piece;
    qint64 m_pieceStart = 0;
    QList<Range> m_ranges;
    QList<qint64> m_rangeStarts; // where each range starts in the view, for finding one at once
    qint64 m_size = 0;
    qint64 m_at = 0; // where the next read starts, in the view's own positions
};
