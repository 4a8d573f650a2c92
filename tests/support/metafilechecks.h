// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/pictureprobe.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The checks that the EMF and the WMF tests make alike, written once for both formats.
// Each fails the running test through QTest; a caller with checks of its own after one
// stops when QTest::currentTestFailed().

// The metafile is refused: no picture, and this reason.
void checkRefusal(const QByteArray &metafile, const QString &reason);

// A record whose size is damaged ends the playback there: what came before it is drawn as
// the probes say, with the notice that the file breaks off, and it is the same picture, with
// the same notice, as the file cut just before that record.
void checkPlaybackEndsAtDamagedRecord(const QByteArray &damaged, const QByteArray &cutBeforeIt,
                                      const QList<Probe> &probes);

// The largest picture, 16384 × 4096, painted red over and over and white last: the work runs
// out before the white coat, and the red painted until then is shown, with the notice that
// says so.
void checkPaintedUntilTheWorkRanOut(const QByteArray &metafile);

// A picture tried twice, whose first try spends its work on an open path of rectangles that
// is never painted: the columns rectangles (how many) and drawn (whether the second try still
// draws with the work the first left), and a row each way, named after the second try.
void addSecondTryRows(const QString &secondTry);
// The second try drew, and the probe holds; or the picture is refused as too much to draw.
void checkSecondTry(const QByteArray &metafile, bool drawn, const Probe &drawnThere);
