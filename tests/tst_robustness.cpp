// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile input, one row each: whatever the pupil pastes, picks or does to the files around
// the program, it keeps running, says what went wrong, and loses nothing it held.
#include "formlayout.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using Scenario = std::function<void()>;
Q_DECLARE_METATYPE(Scenario)

namespace {

constexpr uid_t Nobody = 65534;

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Gives a path to the user nobody, for a root run, where permissions would not hold.
bool handOver(const QString &path, bool asNobody)
{
    return !asNobody || ::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0;
}

} // namespace

class TestRobustness : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hostileInput_data();
    void hostileInput();

private:
    void readOnlySettingsFolderAtClose();
};

void TestRobustness::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestRobustness::hostileInput_data()
{
    QTest::addColumn<Scenario>("scenario");
    QTest::newRow("read-only settings folder at close") << Scenario([this] { readOnlySettingsFolderAtClose(); });
}

void TestRobustness::hostileInput()
{
    QFETCH(Scenario, scenario);
    scenario();
}

// The real program, closed by its frame's close button on a display of its own, cannot write
// its settings: it still ends with exit code 0, and the file that was there stays as it was.
void TestRobustness::readOnlySettingsFolderAtClose()
{
    // Root writes into any folder, so a root run starts the program as nobody.
    const bool asNobody = ::getuid() == 0;
    QTemporaryDir temporary;
    QVERIFY(temporary.isValid());
    const QDir root(temporary.path());
    QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                   | QFile::ExeOther));
    // The program and the sanitizer's suppressions are copied where nobody can read them.
    const QString program = root.filePath(QStringLiteral("tavrin"));
    QVERIFY(QFile::copy(QStringLiteral(TAVRIN_PROGRAM), program));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString leakOptions = environment.value(QStringLiteral("LSAN_OPTIONS"));
    const qsizetype at = leakOptions.indexOf(QLatin1String("suppressions="));
    if (at >= 0) {
        const qsizetype start = at + qsizetype(qstrlen("suppressions="));
        const qsizetype end = leakOptions.indexOf(QLatin1Char(':'), start);
        const QString original = leakOptions.mid(start, end < 0 ? -1 : end - start);
        const QString copy = root.filePath(QStringLiteral("lsan.supp"));
        QVERIFY(QFile::copy(original, copy));
        leakOptions.replace(start, original.size(), copy);
        environment.insert(QStringLiteral("LSAN_OPTIONS"), leakOptions);
    }

    const QString config = root.filePath(QStringLiteral("config"));
    const QString folder = config + QStringLiteral("/Tavrin");
    const QString file = folder + QStringLiteral("/Tavrin.conf");
    const QByteArray before = "[Settings]\nMainLeft=1\nMainTop=2\nMainWidth=3\nMainHeight=4\n";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(file, before));
    // The file itself may be written; only its folder may not, so no temporary can be made there.
    QVERIFY(handOver(folder, asNobody) && handOver(file, asNobody));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);

    environment.insert(QStringLiteral("HOME"), root.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    QProcess closer;
    closer.setProcessEnvironment(environment);
    closer.setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments = {QStringLiteral(TAVRIN_CLOSE_FROM_OUTSIDE), program, formlayout::Caption.toString()};
    if (asNobody)
        arguments.append(QStringLiteral("--as-nobody"));
    closer.start(QStringLiteral("/usr/bin/python3"), arguments);
    QVERIFY2(closer.waitForFinished(90'000), "the program did not end");
    ::chmod(QFile::encodeName(folder).constData(), 0755);

    QCOMPARE(closer.exitStatus(), QProcess::NormalExit);
    QVERIFY2(closer.exitCode() != 124, "the window never showed, or the close did not end the program");
    QVERIFY2(closer.exitCode() != 125, "no X display could be started (is Xvfb installed?)");
    QCOMPARE(closer.exitCode(), 0);
    QCOMPARE(readAll(file), before);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("Tavrin.conf")});
}

QTEST_MAIN(TestRobustness)
#include "tst_robustness.moc"
