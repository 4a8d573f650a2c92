// SPDX-License-Identifier: GPL-3.0-or-later
#include "jpegscanmemory.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstring>

namespace {

// The file's bytes in order, read a piece at a time; long segments are skipped by seeking.
class ByteStream
{
public:
    explicit ByteStream(QIODevice &device)
        : m_device(device)
    {
        m_device.seek(0);
    }

    int byte()
    {
        if (m_at == m_piece.size() && !refill())
            return -1;
        return quint8(m_piece[m_at++]);
    }
    int word()
    {
        const int high = byte();
        const int low = byte();
        return high < 0 || low < 0 ? -1 : (high << 8) | low;
    }
    void skip(qint64 count)
    {
        const qint64 left = m_piece.size() - m_at;
        if (count <= left) {
            m_at += qsizetype(count);
            return;
        }
        m_offset += m_piece.size() + (count - left);
        m_piece.clear();
        m_at = 0;
        m_device.seek(m_offset);
    }
    // Moves on to the next 0xFF byte; false at the end of the file.
    bool findFill()
    {
        for (;;) {
            const char *start = m_piece.constData() + m_at;
            const void *fill = std::memchr(start, 0xFF, size_t(m_piece.size() - m_at));
            if (fill) {
                m_at += static_cast<const char *>(fill) - start;
                return true;
            }
            m_at = m_piece.size();
            if (!refill())
                return false;
        }
    }

private:
    bool refill()
    {
        m_offset += m_piece.size();
        m_piece = m_device.read(PieceSize);
        m_at = 0;
        return !m_piece.isEmpty();
    }

    static constexpr qint64 PieceSize = 64 * 1024;
    QIODevice &m_device;
    QByteArray m_piece;
    qsizetype m_at = 0;
    qint64 m_offset = 0; // where the piece starts in the file
};

struct Component {
    int horizontal;
    int vertical;
};

qint64 coefficientBytes(qint64 width, qint64 height, const QList<Component> &components)
{
    int horizontalMax = 1, verticalMax = 1;
    for (const Component &component : components) {
        horizontalMax = std::max(horizontalMax, component.horizontal);
        verticalMax = std::max(verticalMax, component.vertical);
    }
    // Blocks of a component, rounded up to whole groups of its sampling, as the decoder
    // allocates them.
    const auto blocks = [](qint64 pixels, int sampling, int samplingMax) {
        const qint64 count = (pixels * sampling + 8 * samplingMax - 1) / (8 * samplingMax);
        return (count + sampling - 1) / sampling * sampling;
    };
    qint64 bytes = 0;
    for (const Component &component : components)
        bytes += blocks(width, component.horizontal, horizontalMax) * blocks(height, component.vertical, verticalMax)
                 * 64 * 2;
    return bytes;
}

qint64 scanMemory(ByteStream &in)
{
    if (in.byte() != 0xFF || in.byte() != 0xD8)
        return 0;
    QList<Component> components;
    qint64 width = 0, height = 0;
    bool progressive = false;
    while (in.findFill()) {
        in.byte();
        int marker = in.byte();
        while (marker == 0xFF)
            marker = in.byte();
        if (marker < 0 || marker == 0xD9)
            return 0;
        // Stuffed bytes, restarts and the start marker carry no length.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        // A length too short for itself covers just its own two bytes, as the decoder reads it.
        const int length = in.word();
        if (length < 0)
            return 0;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && components.isEmpty()) {
            progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
            in.byte(); // sample precision
            height = in.word();
            width = in.word();
            const int count = in.byte();
            for (int i = 0; i < count; ++i) {
                in.byte(); // component id
                const int sampling = in.byte();
                in.byte(); // quantisation table
                if (sampling < 0)
                    return 0;
                components.append({std::max(1, sampling >> 4), std::max(1, sampling & 0x0F)});
            }
            in.skip(std::max(0, length - 8 - 3 * count));
            continue;
        }
        if (marker == 0xDA) {
            // The first scan decides how the decoder works through the picture.
            const int inScan = in.byte();
            if (components.isEmpty() || width <= 0 || height <= 0 || inScan < 0)
                return 0;
            return progressive || inScan < components.size() ? coefficientBytes(width, height, components) : 0;
        }
        in.skip(std::max(0, length - 2));
    }
    return 0;
}

} // namespace

qint64 jpegScanMemory(QIODevice &file)
{
    ByteStream in(file);
    const qint64 bytes = scanMemory(in);
    file.seek(0);
    return bytes;
}
