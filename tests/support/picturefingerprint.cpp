// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/picturefingerprint.h"

#include <cmath>
#include <cstdlib>

// Boils a picture down to a grid of grey levels that can be kept as text and compared. of() adds
// up the greys of the pixels in each cell and rounds the mean to a level; text() writes the levels
// as digits and parse() reads them back. The two differences compare cells at the same place, so
// pictures of unlike sizes can be compared too. A null image leaves every cell at 0, the level of
// black.
PictureFingerprint PictureFingerprint::of(const QImage &image)
{
    PictureFingerprint result;
    if (image.isNull())
        return result;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const qint64 width = argb.width(), height = argb.height();
    std::array<double, Grid * Grid> sums{};
    std::array<qint64, Grid * Grid> counts{};
    for (qint64 y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(int(y)));
        // Integer division keeps the row below Grid: with a height of 40, y = 39 gives 39 * 16 /
        // 40 = 15.
        const qint64 row = y * Grid / height;
        for (qint64 x = 0; x < width; ++x) {
            const QRgb c = line[x];
            // On white: what is transparent shows the page.
            const double alpha = qAlpha(c) / 255.0;
            // Black with an alpha of 128 counts as 127, and a fully transparent pixel as 255
            // whatever its colour.
            const double grey = qGray(c) * alpha + 255 * (1 - alpha);
            // Cells may differ in size: with a width of 40, columns 0 to 2 fall into cell 0 and
            // columns 3 and 4 into cell 1, hence the count kept for each.
            const qint64 cell = row * Grid + x * Grid / width;
            sums[size_t(cell)] += grey;
            ++counts[size_t(cell)];
        }
    }
    for (size_t i = 0; i < sums.size(); ++i) {
        // A picture under 16 pixels wide or high leaves some cells without a pixel; they count as
        // white, which also avoids a division by zero.
        const double mean = counts[i] ? sums[i] / double(counts[i]) : 255;
        // A mean of 255 becomes 15, and 128 becomes 7.53, rounded to 8.
        result.m_cells[i] = std::uint8_t(std::lround(mean * (Levels - 1) / 255));
    }
    return result;
}

std::optional<PictureFingerprint> PictureFingerprint::parse(QStringView text)
{
    // Exactly 256 characters, so the loop below fills every cell and stays inside the array.
    if (text.size() != Grid * Grid)
        return std::nullopt;
    PictureFingerprint result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int digit = QChar(text[i]).isDigit()               ? text[i].unicode() - '0'
                          : (text[i] >= u'a' && text[i] <= u'f') ? text[i].unicode() - 'a' + 10
                                                                 : -1;
        // One bad character refuses the whole text; capital A to F count as bad, since text()
        // writes small letters.
        if (digit < 0)
            return std::nullopt;
        result.m_cells[size_t(i)] = std::uint8_t(digit);
    }
    return result;
}

QString PictureFingerprint::text() const
{
    QString out;
    for (const std::uint8_t cell : m_cells)
        out += QChar(u"0123456789abcdef"[cell]);
    return out;
}

int PictureFingerprint::largestDifference(const PictureFingerprint &other) const
{
    int largest = 0;
    for (size_t i = 0; i < m_cells.size(); ++i)
        largest = std::max(largest, std::abs(int(m_cells[i]) - int(other.m_cells[i])));
    return largest;
}

int PictureFingerprint::totalDifference(const PictureFingerprint &other) const
{
    int total = 0;
    // At most 256 cells times 15 steps, 3840.
    for (size_t i = 0; i < m_cells.size(); ++i)
        total += std::abs(int(m_cells[i]) - int(other.m_cells[i]));
    return total;
}
