// SPDX-License-Identifier: GPL-3.0-or-later
// Inputs the fuzzers once found to crash, hang or overrun the player, kept so that the
// fault stays fixed: each gives a clean result, and soon.
#include "pictures/metafile/metafile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

class TestMetafileFindings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanAndQuick_data();
    void cleanAndQuick();
};

void TestMetafileFindings::cleanAndQuick_data()
{
    // clang-format off
    QTest::addColumn<QString>("path");
    const QString folder = QFINDTESTDATA("metafile-findings");
    QVERIFY(!folder.isEmpty());
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << QDir(folder).filePath(name);
    // clang-format on
}

void TestMetafileFindings::cleanAndQuick()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(metafile::detect(bytes) != metafile::Format::None);
    QElapsedTimer timer;
    timer.start();
    const metafile::Picture picture = metafile::render(bytes);
    // Each of these files is drawn, or refused, well within a second, even under the
    // sanitizers: the player's bounds hold for them.
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(picture.image.isNull() != picture.error.isEmpty());
}

QTEST_MAIN(TestMetafileFindings)
#include "tst_metafilefindings.moc"
