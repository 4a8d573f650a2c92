// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>

// A coarse summary of a picture as a person sees it on a white page: the picture cut into
// a grid of 16 × 16 cells, each cell's mean grey in sixteen steps. Smoothing, a font's hinting
// or a pixel's shift hardly move a cell; a missing shape, a wrong colour, a picture drawn in
// the wrong place or not at all move many.
class PictureFingerprint
{
public:
    static constexpr int Grid = 16;
    static constexpr int Levels = 16;

    static PictureFingerprint of(const QImage &image);
    // From the text that text() gives; empty when it is not one.
    static std::optional<PictureFingerprint> parse(QStringView text);

    QString text() const; // one hexadecimal digit per cell, row by row
    // The most any one cell differs, and the sum over all cells, in steps.
    int largestDifference(const PictureFingerprint &other) const;
    int totalDifference(const PictureFingerprint &other) const;

private:
    std::array<std::uint8_t, Grid * Grid> m_cells{};
};
