// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/metafilechecks.h"

#include "pictures/metafile/caps.h"
#include "pictures/metafile/messages.h"
#include "pictures/metafile/metafile.h"

#include <QTest>

// Each check plays the bytes through metafile::render and judges the returned picture by its
// image, its error and its notice. An error stands for a refusal and goes with a null image, while
// a notice comes with a picture that was drawn only in part. addSecondTryRows supplies the data
// rows whose drawn column a test hands on to checkSecondTry. The QTest macros return from the
// function they stand in, so the first failure skips the rest of that check but not the rest of
// its caller.
void checkRefusal(const QByteArray &metafile, const QString &reason)
{
    const metafile::Picture picture = metafile::render(metafile);
    QVERIFY(picture.image.isNull());
    QCOMPARE(picture.error, reason);
}

void checkPlaybackEndsAtDamagedRecord(const QByteArray &damaged, const QByteArray &cutBeforeIt,
                                      const QList<Probe> &probes)
{
    const metafile::Picture picture = metafile::render(damaged);
    // Checked before the probes, so that a refusal is reported by its own reason.
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    const QString problems = checkProbes(picture.image, probes);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QCOMPARE(picture.notice, metafile::messages::brokenAfterDrawing());
    const metafile::Picture cut = metafile::render(cutBeforeIt);
    // Equal images show that the damaged record added nothing of its own to the picture.
    QCOMPARE(cut.image, picture.image);
    QCOMPARE(cut.notice, metafile::messages::brokenAfterDrawing());
}

void checkPaintedUntilTheWorkRanOut(const QByteArray &metafile)
{
    const metafile::Picture picture = metafile::render(metafile);
    QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
    QCOMPARE(picture.image.size(), QSize(16384, 4096));
    // A point near the middle: red here means that a coat reached it and the white one did not.
    QCOMPARE(picture.image.pixel(8000, 2000), Red);
    QCOMPARE(picture.notice, metafile::messages::tooMuchToDraw());
}

void addSecondTryRows(const QString &secondTry)
{
    // Each rectangle of the open path costs a record and its five points.
    QTest::addColumn<int>("rectangles");
    QTest::addColumn<bool>("drawn");
    const double rectangle = metafile::RecordWork + 5 * metafile::PointWork;
    // Rounded down, so this many rectangles still fit the budget and one more would not.
    const int all = int(metafile::PaintBudget / rectangle);
    // Sixty rectangles fewer leave the work of at least sixty for everything else; two fewer leave
    // less than the work of three.
    QTest::newRow(qPrintable(QStringLiteral("work enough left for the %1").arg(secondTry))) << all - 60 << true;
    QTest::newRow(qPrintable(QStringLiteral("too little left for the %1").arg(secondTry))) << all - 2 << false;
}

void checkSecondTry(const QByteArray &metafile, bool drawn, const Probe &drawnThere)
{
    const metafile::Picture picture = metafile::render(metafile);
    if (drawn) {
        QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
        QCOMPARE(picture.image.pixel(drawnThere.at), drawnThere.colour);
    } else {
        QVERIFY(picture.image.isNull());
        QCOMPARE(picture.error, metafile::messages::tooMuchBeforeDrawing());
    }
}
