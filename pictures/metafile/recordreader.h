// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <cstring>

namespace metafile {

// A little-endian cursor over one record (or a whole file) that never reads past its end.
// Every read reports success; after the first failed read the reader stays failed, so a
// record parser can read all its fields and check ok() once before it uses any of them.
class RecordReader
{
public:
    explicit RecordReader(QByteArrayView data)
        : m_data(data)
    {}

    bool ok() const { return m_ok; }
    qsizetype position() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    QByteArrayView data() const { return m_data; }

    bool skip(qint64 count)
    {
        if (!m_ok || count < 0 || count > remaining()) {
            m_ok = false;
            return false;
        }
        m_pos += qsizetype(count);
        return true;
    }

    bool seek(qint64 offset)
    {
        if (!m_ok || offset < 0 || offset > m_data.size()) {
            m_ok = false;
            return false;
        }
        m_pos = qsizetype(offset);
        return true;
    }

    std::uint8_t u8() { return std::uint8_t(readLittleEndian(1)); }
    std::uint16_t u16() { return std::uint16_t(readLittleEndian(2)); }
    std::uint32_t u32() { return std::uint32_t(readLittleEndian(4)); }
    std::int16_t i16() { return std::int16_t(u16()); }
    std::int32_t i32() { return std::int32_t(u32()); }
    float f32()
    {
        const std::uint32_t bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // The next count bytes; empty (and failed) when fewer remain.
    QByteArrayView bytes(qint64 count)
    {
        if (!m_ok || count < 0 || count > remaining()) {
            m_ok = false;
            return {};
        }
        const QByteArrayView view = m_data.sliced(m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return view;
    }

    // count bytes at an absolute offset of the underlying data, without moving the cursor;
    // empty when the range does not lie wholly inside the data.
    QByteArrayView at(qint64 offset, qint64 count) const
    {
        if (offset < 0 || count < 0 || offset > m_data.size() || count > m_data.size() - offset)
            return {};
        return m_data.sliced(qsizetype(offset), qsizetype(count));
    }

private:
    std::uint32_t readLittleEndian(int size)
    {
        if (!m_ok || remaining() < size) {
            m_ok = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = (value << 8) | std::uint8_t(m_data[m_pos + i]);
        m_pos += size;
        return value;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

} // namespace metafile
