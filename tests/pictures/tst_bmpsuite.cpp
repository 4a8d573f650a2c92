// SPDX-License-Identifier: GPL-3.0-or-later
// The standard test files of BMP readers, ../shared/bmpsuite/ beside the clone, each loaded
// as the window loads a picture and held to what tests/pictures/bmpsuite.tsv says of it: the
// reference picture it must match, the refusal it must give, or, for a damaged file, that
// it is drawn or refused quickly. Where the folder is absent the test says so and counts as
// skipped.
#include "pictures/pictureloader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const QString Suite = QStringLiteral(TAVRIN_BMPSUITE);
const QString Table = QStringLiteral(TAVRIN_BMPSUITE_TABLE);
constexpr qint64 TimeBoundMilliseconds = 1000;

// The largest difference of any channel, alpha included, of two pictures premultiplied, so
// that the colour of a transparent pixel does not count; -1 when their sizes differ.
int largestDifference(const QImage &ours, const QImage &reference)
{
    if (ours.size() != reference.size())
        return -1;
    const QImage a = ours.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *q = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (const int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int((p[x] >> shift) & 0xFF) - int((q[x] >> shift) & 0xFF)));
    }
    return largest;
}

} // namespace

class TestBmpSuite : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachFileAsTheTableSays_data();
    void eachFileAsTheTableSays();
    void everyFileIsInTheTable();
};

// One row a file: name <TAB> what it must give <TAB> ImageMagick's <TAB> a note. What it
// must give is one of
//   same as REFERENCE.png            pixel for pixel
//   near REFERENCE.png N             no channel more than N away
//   refused REASON                   the loader's reason begins so
//   drawn                            a picture, whatever it shows (damaged files)
// each followed by ", cut short" where the picture must carry the notice that it is.
void TestBmpSuite::eachFileAsTheTableSays_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");
    QFile table(Table);
    QVERIFY2(table.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(Table));
    while (!table.atEnd()) {
        const QString line = QString::fromUtf8(table.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        QVERIFY2(fields.size() >= 2, qPrintable(line));
        QTest::newRow(qPrintable(fields[0])) << fields[0] << fields[1];
    }
}

void TestBmpSuite::eachFileAsTheTableSays()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    const QString cut = QStringLiteral(", cut short");
    const bool cutShort = expected.endsWith(cut);
    if (cutShort)
        expected.chop(cut.size());

    QElapsedTimer timer;
    timer.start();
    const LoadedPicture loaded = PictureLoader::load(QDir(Suite).filePath(file), QSize(1280, 1024));
    QVERIFY2(timer.elapsed() < TimeBoundMilliseconds, qPrintable(QString::number(timer.elapsed())));
    const QString seen = loaded.ok()
                             ? QStringLiteral("drawn %1 × %2").arg(loaded.image.width()).arg(loaded.image.height())
                             : QStringLiteral("refused: ") + loaded.error;

    if (expected.startsWith(QLatin1String("refused "))) {
        QVERIFY2(!loaded.ok() && loaded.error.startsWith(expected.mid(8)), qPrintable(seen));
        QVERIFY(loaded.image.isNull());
        return;
    }
    QVERIFY2(loaded.ok(), qPrintable(seen));
    QCOMPARE(loaded.notice.isEmpty(), !cutShort);
    if (expected == QLatin1String("drawn"))
        return;
    const QStringList words = expected.split(u' ');
    const bool same = words.size() == 3 && words[0] == QLatin1String("same") && words[1] == QLatin1String("as");
    const bool near = words.size() == 3 && words[0] == QLatin1String("near");
    QVERIFY2(same || near, qPrintable(expected));
    const QImage reference(QDir(Suite).filePath(QStringLiteral("html/") + (same ? words[2] : words[1])));
    QVERIFY(!reference.isNull());
    const int difference = largestDifference(loaded.image, reference);
    const int allowed = same ? 0 : words[2].toInt();
    QVERIFY2(difference >= 0 && difference <= allowed,
             qPrintable(QStringLiteral("%1, a channel %2 away").arg(seen).arg(difference)));
}

void TestBmpSuite::everyFileIsInTheTable()
{
    QFile table(Table);
    QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList listed;
    while (!table.atEnd())
        listed.append(QString::fromUtf8(table.readLine()).section(u'\t', 0, 0));
    for (const char *folder : {"g", "q", "b"})
        for (const QString &name : QDir(Suite + u'/' + QLatin1String(folder)).entryList({QStringLiteral("*.bmp")}))
            QVERIFY2(listed.contains(QLatin1String(folder) + u'/' + name), qPrintable(name));
}

int main(int argc, char **argv)
{
    if (!QDir(Suite).exists()) {
        std::printf("SKIP: no BMP Suite at %s\n", qPrintable(Suite));
        return 77;
    }
    QGuiApplication app(argc, argv);
    TestBmpSuite test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_bmpsuite.moc"
