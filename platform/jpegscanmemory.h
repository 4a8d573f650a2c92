// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>

// How much memory the JPEG decoder takes for the coefficients of the whole picture before
// it gives out its first row: it keeps them all when the picture does not come in one
// interleaved scan, that is when the file is progressive or its first scan carries fewer
// components than the frame has. Two bytes per coefficient, 64 per block, every block of
// every component, whatever part of the picture is shown; 0 when the decoder streams.
// The markers are found as the decoder finds them, up to the first scan, reading the file
// from its start; the device's position is left at the start.
qint64 jpegScanMemory(QIODevice &file);
