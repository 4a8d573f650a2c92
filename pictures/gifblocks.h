// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>

// Where a GIF file's first image, the one that is shown, ends: its blocks walked from the
// start, without decoding them, up to the end of that image's data, and the place just past
// it given. -1 where the file, or its first limit bytes, ends before; 0 where the walk finds
// no image (the trailer, or damage), which is for the decoder to judge. The file is left at
// its start.
qint64 gifFirstImageEnd(QFile &file, qint64 limit);
