// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pictures/boundedfilereader.h"

#include <QList>

// The parts of a PNG file its decoder is given. The PNG library allocates a chunk's whole
// length before reading it, so a chunk that claims more than the file holds or more than a
// picture needs would cost that much memory: the file is cut before such a chunk when the
// picture needs it, and the chunk is left out when it only describes the picture (texts,
// colour profiles, unknown extras), which changes no pixel. Image data is streamed and
// kept whole; a run of small image data chunks, each with its check value right, is given
// as one chunk with its own, since the decoder spends a few reads on every chunk. A file cut or left without its end chunk is given one, so that the decoder
// shows the pixels it has read. The result covers at most limit bytes of the file.
QList<BoundedFileReader::Range> pngChunksToRead(QFile &file, qint64 limit);
