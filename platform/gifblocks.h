// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>

// Whether a GIF file holds the whole of its first image, the one that is shown: its blocks
// walked from the start, without decoding them, up to the end of that image's data. False
// when the file, or its first limit bytes, ends before; true too for a file that is no GIF
// or is damaged otherwise, which is for the decoder to judge. The file is left at its start.
bool gifHoldsItsFirstImage(QFile &file, qint64 limit);
