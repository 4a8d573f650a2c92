// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/gifblocks.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr qint64 ScreenDescriptorEnd = 13; // signature, then the logical screen
constexpr qint64 ImageDescriptorSize = 9;
constexpr char Extension = 0x21, ImageSeparator = 0x2C;
constexpr qint64 ChunkSize = 64 * 1024;

// The file's bytes one at a time, read a chunk at a time; 0 past the end, where ok() fails.
class ByteStream
{
public:
    ByteStream(QFile &file, qint64 end)
        : m_file(file)
        , m_end(end)
    {
        m_file.seek(0);
    }
    bool ok() const { return m_ok; }
    // Where the next byte lies in the file.
    qint64 position() const { return m_read - m_chunk.size() + m_at; }
    int next()
    {
        if (!available())
            return 0;
        return std::uint8_t(m_chunk[m_at++]);
    }
    void skip(qint64 count)
    {
        while (count > 0 && available()) {
            const qint64 step = std::min<qint64>(count, m_chunk.size() - m_at);
            m_at += qsizetype(step);
            count -= step;
        }
    }
    // Data sub-blocks, each led by its length, up to the empty one.
    void skipSubBlocks()
    {
        for (int length = next(); m_ok && length > 0; length = next())
            skip(length);
    }

private:
    // Whether a byte is there to take, reading the next chunk when this one is done.
    bool available()
    {
        if (m_ok && m_at == m_chunk.size()) {
            m_chunk = m_read < m_end ? m_file.read(std::min(ChunkSize, m_end - m_read)) : QByteArray();
            m_read += m_chunk.size();
            m_at = 0;
            m_ok = !m_chunk.isEmpty();
        }
        return m_ok;
    }

    QFile &m_file;
    qint64 m_end;
    QByteArray m_chunk;
    qsizetype m_at = 0;
    qint64 m_read = 0;
    bool m_ok = true;
};

qint64 colourTableSize(int packed)
{
    return (packed & 0x80) ? 3 * (qint64(2) << (packed & 7)) : 0;
}

} // namespace

qint64 gifFirstImageEnd(QFile &file, qint64 limit)
{
    ByteStream bytes(file, std::min(file.size(), limit));
    bytes.skip(ScreenDescriptorEnd - 3);
    const int screenPacked = bytes.next();
    bytes.skip(2 + colourTableSize(screenPacked));
    qint64 end = 0;
    while (bytes.ok()) {
        const int block = bytes.next();
        if (block == Extension) {
            bytes.next(); // its label
            bytes.skipSubBlocks();
        } else if (block == ImageSeparator) {
            bytes.skip(ImageDescriptorSize - 1);
            const int imagePacked = bytes.next();
            bytes.skip(colourTableSize(imagePacked) + 1); // and the LZW code size
            bytes.skipSubBlocks();
            end = bytes.position();
            break;
        } else {
            break; // the trailer, or damage, or the end: no image there to cut short
        }
    }
    const qint64 found = bytes.ok() ? end : -1;
    file.seek(0);
    return found;
}
