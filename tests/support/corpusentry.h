// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/picturefingerprint.h"

#include <QSize>
#include <QString>

#include <optional>

namespace metafile {
struct Picture;
}

// One row of the table of real-world metafiles: what the player made of a file, drawn
// (its size and fingerprint) or refused (its reason), and a person's note on how it
// compares with another renderer's picture. A row is one line, its fields split by tabs:
//
//     test-001.emf <TAB> drawn 320x240 <TAB> fingerprint <TAB> note
//     test-038.emf <TAB> refused <TAB> the reason the user reads <TAB> note
struct CorpusEntry {
    // Files are drawn as for the background of a window on a screen of this size.
    static constexpr QSize Screen{1920, 1080};

    QString name;
    bool drawn = false;
    QSize size;
    PictureFingerprint fingerprint;
    QString reason;
    QString note;

    static CorpusEntry of(const QString &name, const metafile::Picture &picture);
    // Empty for a line that is no row (a comment starting with #, a blank line) or a damaged one.
    static std::optional<CorpusEntry> parse(const QString &line);
    QString line() const;
};
