// SPDX-License-Identifier: GPL-3.0-or-later
#include "boundedfilereader.h"

#include <algorithm>

BoundedFileReader::BoundedFileReader(QFile &file, QList<Range> ranges)
    : m_file(file)
    , m_ranges(std::move(ranges))
{
    for (const Range &range : std::as_const(m_ranges))
        m_size += range.length;
    // The decoders read in small pieces; buffering them twice would only cost memory.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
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
    qint64 rangeStart = 0; // where the current range starts in the view
    for (const Range &range : std::as_const(m_ranges)) {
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
