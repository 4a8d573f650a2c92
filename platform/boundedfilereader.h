// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QList>

// A read-only view of an open file that a picture decoder reads instead of the file: it
// shows only the byte ranges it is given, one after the other, so a decoder never reads
// past the bound they make up, however large the file says it is or is. A range may also
// be a few bytes of its own, put in place of the file's. The file is read as the decoder
// asks, never mapped.
class BoundedFileReader final : public QIODevice
{
public:
    struct Range {
        qint64 start;
        qint64 length;
        QByteArray bytes = {}; // when not null, shown instead of the file's bytes

        static Range of(const QByteArray &bytes) { return {0, bytes.size(), bytes}; }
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
    QFile &m_file;
    QList<Range> m_ranges;
    QList<qint64> m_rangeStarts; // where each range starts in the view, for finding one at once
    qint64 m_size = 0;
    qint64 m_at = 0; // where the next read starts, in the view's own positions
};
