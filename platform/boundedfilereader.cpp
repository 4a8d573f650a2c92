// SPDX-License-Identifier: GPL-3.0-or-later
#include "boundedfilereader.h"

#include <algorithm>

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
