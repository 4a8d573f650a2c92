// SPDX-License-Identifier: GPL-3.0-or-later
// Real-world metafiles: each is drawn or refused as the corpus's table says, within bounded
// time, and a drawn picture looks as it did when a person compared it with another
// renderer's. A corpus is a folder beside the project's clone, ../shared/NAME, and its table
// is tests/NAME.tsv; the first argument names it (metafile-corpus, files made by many
// programs, when none is given; office-metafiles, pictures from Office documents). The files
// are not part of the clone; without them the test says so and is skipped.
//
//   tst_metafilecorpus [NAME] [Qt Test's options]
#include "pictures/metafile/metafile.h"
#include "tests/support/corpusentry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QTest>

#include <cstdio>

namespace {

const QString Corpora = QStringLiteral(TAVRIN_METAFILE_CORPORA);
const QString Tables = QStringLiteral(TAVRIN_METAFILE_CORPUS_TABLES);
const QString DefaultCorpus = QStringLiteral("metafile-corpus");

// What the ten-fold slower sanitizer build may take for one file; the release build is held
// to a tenth of that.
#ifdef TAVRIN_SANITIZED
constexpr qint64 MillisecondsPerFile = 5000;
#else
constexpr qint64 MillisecondsPerFile = 500;
#endif

// A cell may move this many steps of sixteen (a shape's edge smoothed differently), and the
// picture as a whole this many; a shape that is missing or misplaced moves far more.
constexpr int CellTolerance = 3;
constexpr int TotalTolerance = 48;

QList<CorpusEntry> readTable(const QString &path)
{
    QList<CorpusEntry> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (const auto entry = CorpusEntry::parse(line))
            rows.append(*entry);
    return rows;
}

QStringList corpusFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.emf"), QStringLiteral("*.wmf")}, QDir::Files, QDir::Name);
}

} // namespace

Q_DECLARE_METATYPE(CorpusEntry)

class TestMetafileCorpus : public QObject
{
    Q_OBJECT
public:
    explicit TestMetafileCorpus(const QString &name)
        : m_folder(QDir(Corpora).filePath(name))
        , m_table(QDir(Tables).filePath(name + QStringLiteral(".tsv")))
    {}

private Q_SLOTS:
    void tableNamesEveryFileOnce();
    void asTheTableSays_data();
    void asTheTableSays();

private:
    const QString m_folder;
    const QString m_table;
};

void TestMetafileCorpus::tableNamesEveryFileOnce()
{
    QStringList named;
    for (const CorpusEntry &row : readTable(m_table))
        named << row.name;
    QVERIFY2(!named.isEmpty(), qPrintable(m_table));
    QCOMPARE(QSet<QString>(named.begin(), named.end()).size(), named.size());
    QCOMPARE(named, corpusFiles(m_folder));
}

void TestMetafileCorpus::asTheTableSays_data()
{
    // clang-format off
    QTest::addColumn<CorpusEntry>("expected");
    for (const CorpusEntry &row : readTable(m_table))
        QTest::newRow(qPrintable(row.name)) << row;
    // clang-format on
}

void TestMetafileCorpus::asTheTableSays()
{
    QFETCH(CorpusEntry, expected);
    QFile file(QDir(m_folder).filePath(expected.name));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();
    QElapsedTimer timer;
    timer.start();
    const metafile::Picture picture = metafile::render(bytes, CorpusEntry::Screen);
    const qint64 elapsed = timer.elapsed();
    QVERIFY2(elapsed < MillisecondsPerFile, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    QVERIFY(picture.image.isNull() != picture.error.isEmpty());

    const CorpusEntry got = CorpusEntry::of(expected.name, picture);
    if (!expected.drawn) {
        QVERIFY2(!got.drawn, qPrintable(QStringLiteral("drawn, not refused: ") + got.line()));
        QCOMPARE(got.reason, expected.reason);
        return;
    }
    QVERIFY2(got.drawn, qPrintable(QStringLiteral("refused: ") + got.reason));
    QCOMPARE(got.size, expected.size);
    const int largest = got.fingerprint.largestDifference(expected.fingerprint);
    const int total = got.fingerprint.totalDifference(expected.fingerprint);
    QVERIFY2(
        largest <= CellTolerance && total <= TotalTolerance,
        qPrintable(
            QStringLiteral("a cell off by %1, all by %2; now %3").arg(largest).arg(total).arg(got.fingerprint.text())));
}

int main(int argc, char **argv)
{
    // The corpus's name comes first, before Qt Test's own options.
    QString name = DefaultCorpus;
    if (argc > 1 && argv[1][0] != '-') {
        name = QString::fromLocal8Bit(argv[1]);
        argv[1] = argv[0];
        --argc;
        ++argv;
    }
    const QString folder = QDir(Corpora).filePath(name);
    if (!QDir(folder).exists()) {
        std::printf("SKIP: no corpus of real-world metafiles at %s\n", qPrintable(folder));
        return 77;
    }
    QGuiApplication application(argc, argv);
    TestMetafileCorpus test(name);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_metafilecorpus.moc"
