// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: where its entries go, that a store which cannot be written
// says so and keeps its old file whole, that it never waits on or writes through to
// something that is not a regular file, and that it keeps every line it did not write.
#include "settingsstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Root may write into any folder whatever its mode says. For as long as this lives, files
// are opened with the rights of an ordinary user instead (they are per thread on Linux).
class OrdinaryFileRights
{
public:
    OrdinaryFileRights()
    {
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
        }
    }
    ~OrdinaryFileRights()
    {
        if (geteuid() == 0) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    OrdinaryFileRights(const OrdinaryFileRights &) = delete;
    OrdinaryFileRights &operator=(const OrdinaryFileRights &) = delete;
};

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void writesUnderTheApplicationAndSection();
    void writeAllKeepsEveryEntry();
    void everyTextReadsBackAsWritten_data();
    void everyTextReadsBackAsWritten();
    void readOnlyFolderKeepsTheOldFile();
    void folderThatCannotBeMade();
    void neverWaitsOnOrWritesIntoWhatIsNotAFile_data();
    void neverWaitsOnOrWritesIntoWhatIsNotAFile();
    void linkToARegularFileIsFollowed();
    void keepsTheLinesItDidNotWrite_data();
    void keepsTheLinesItDidNotWrite();

private:
    QTemporaryDir m_home;
};

void TestSettingsStore::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_home.isValid());
}

void TestSettingsStore::writesUnderTheApplicationAndSection()
{
    const QString folder = m_home.filePath(u"plain"_s);
    QtSettingsStore store(folder);
    QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s));
    QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, u"MainTop"_s, u"975"_s));
    // A later write of the same key replaces the value.
    QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1500"_s));

    const QString file = folder + u"/Tavrin/Tavrin.conf"_s;
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), QStringList{u"Settings"_s});
    settings.beginGroup(u"Settings"_s);
    QCOMPARE(settings.childKeys(), (QStringList{u"MainLeft"_s, u"MainTop"_s}));
    QCOMPARE(settings.value(u"MainLeft"_s).toString(), u"1500"_s);
    QCOMPARE(settings.value(u"MainTop"_s).toString(), u"975"_s);
}

void TestSettingsStore::writeAllKeepsEveryEntry()
{
    const QString folder = m_home.filePath(u"batch"_s);
    QtSettingsStore store(folder);
    QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1"_s));
    QVERIFY(store.write(u"Tavrin"_s, u"Other"_s, u"Kept"_s, u"yes"_s));
    const SettingsStore::Entry entries[] = {{u"MainLeft"_s, u"1440"_s},
                                            {u"MainTop"_s, u"975"_s},
                                            {u"MainWidth"_s, u"12750"_s},
                                            {u"MainHeight"_s, u"-15"_s}};
    QVERIFY(store.writeAll(u"Tavrin"_s, u"Settings"_s, entries));

    // Every entry is on disk when writeAll returns; what was there before stays beside them.
    QSettings settings(folder + u"/Tavrin/Tavrin.conf"_s, QSettings::IniFormat);
    QCOMPARE(settings.value(u"Other/Kept"_s).toString(), u"yes"_s);
    settings.beginGroup(u"Settings"_s);
    QCOMPARE(settings.childKeys().size(), 4);
    for (const SettingsStore::Entry &entry : entries)
        QCOMPARE(settings.value(entry.key).toString(), entry.value);
    QCOMPARE(QDir(folder + u"/Tavrin"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"Tavrin.conf"_s});
}

void TestSettingsStore::everyTextReadsBackAsWritten_data()
{
    // clang-format off
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain number") << u"Settings"_s << u"MainLeft"_s << u"1440"_s;
    QTest::newRow("negative") << u"Settings"_s << u"MainTop"_s << u"-750"_s;
    QTest::newRow("empty value") << u"Settings"_s << u"MainTop"_s << QString();
    QTest::newRow("decimal comma") << u"Settings"_s << u"MainWidth"_s << u"1,5"_s;
    QTest::newRow("blanks around") << u"Settings"_s << u"MainWidth"_s << u"  12630 "_s;
    QTest::newRow("signs of the file's form") << u"Settings"_s << u"MainHeight"_s << u"a=b;c\\d\"[x]"_s;
    QTest::newRow("Cyrillic value") << u"Settings"_s << u"MainHeight"_s << u"сторона"_s;
    QTest::newRow("key with a blank") << u"Settings"_s << u"Main Left"_s << u"1"_s;
    QTest::newRow("Cyrillic key") << u"Settings"_s << u"ключ"_s << u"1"_s;
    QTest::newRow("section with a blank") << u"My Settings"_s << u"MainLeft"_s << u"1"_s;
    QTest::newRow("section General") << u"General"_s << u"MainLeft"_s << u"1"_s;
    // clang-format on
}

void TestSettingsStore::everyTextReadsBackAsWritten()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString folder = m_home.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    const QString file = folder + u"/Tavrin/Tavrin.conf"_s;
    {
        // What another writer left: a list, which the file holds in a form of its own.
        QSettings earlier(file, QSettings::IniFormat);
        earlier.setValue(u"Other/List"_s, QStringList{u"a"_s, u"b c"_s});
    }

    // Written over a file that only QSettings reads whole, then over one of the store's own.
    QtSettingsStore store(folder);
    QVERIFY(store.write(u"Tavrin"_s, section, key, value));
    QSettings first(file, QSettings::IniFormat);
    QCOMPARE(first.value(u"Other/List"_s).toStringList(), (QStringList{u"a"_s, u"b c"_s}));
    QFile::remove(file);
    QVERIFY(store.write(u"Tavrin"_s, u"Plain"_s, u"Before"_s, u"1"_s));
    QVERIFY(store.write(u"Tavrin"_s, section, key, value));

    QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(settings.value(u"Plain/Before"_s).toString(), u"1"_s);
    settings.beginGroup(section);
    QCOMPARE(settings.value(key).toString(), value);
    QCOMPARE(QDir(folder + u"/Tavrin"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"Tavrin.conf"_s});
}

void TestSettingsStore::readOnlyFolderKeepsTheOldFile()
{
    const QString root = m_home.filePath(u"readonly"_s);
    QtSettingsStore store(root);
    QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s));
    const QString folder = root + u"/Tavrin"_s;
    const QString file = folder + u"/Tavrin.conf"_s;
    const QByteArray before = contentsOf(file);
    QVERIFY(before.contains("MainLeft=1440"));

    // Everyone may look, nobody may change a thing.
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto look = readOnly | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(m_home.path(), look | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(root, look));
    QVERIFY(QFile::setPermissions(folder, look));
    QVERIFY(QFile::setPermissions(file, readOnly));
    const QStringList entriesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    bool written = true;
    {
        OrdinaryFileRights ordinary;
        written = store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"9999"_s);
    }
    QVERIFY(QFile::setPermissions(folder, look | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(root, look | QFileDevice::WriteOwner));

    QVERIFY(!written);
    QCOMPARE(contentsOf(file), before);
    // No half-written or temporary file is left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore);
}

void TestSettingsStore::folderThatCannotBeMade()
{
    // Where the configuration folder should be there is a plain file.
    const QString blocker = m_home.filePath(u"blocker"_s);
    {
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder\n");
    }
    QtSettingsStore store(blocker);
    QVERIFY(!store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s));
    QCOMPARE(contentsOf(blocker), QByteArray("not a folder\n"));
}

void TestSettingsStore::neverWaitsOnOrWritesIntoWhatIsNotAFile_data()
{
    // clang-format off
    // What stands where the settings file would be, made in the store's folder; true when it
    // is a character device that must stay one.
    QTest::addColumn<std::function<bool(const QByteArray &)>>("make");
    QTest::newRow("a pipe") << std::function([](const QByteArray &path) { return ::mkfifo(path.constData(), 0600) == 0; });
    QTest::newRow("a folder") << std::function([](const QByteArray &path) { return ::mkdir(path.constData(), 0700) == 0; });
    QTest::newRow("a link to a pipe") << std::function([](const QByteArray &path) {
        const QByteArray pipe = path + ".pipe";
        return ::mkfifo(pipe.constData(), 0600) == 0 && ::symlink(pipe.constData(), path.constData()) == 0;
    });
    QTest::newRow("a link to /dev/null")
        << std::function([](const QByteArray &path) { return ::symlink("/dev/null", path.constData()) == 0; });
    QTest::newRow("a link to nothing")
        << std::function([](const QByteArray &path) { return ::symlink("/nonexistent/Tavrin.conf", path.constData()) == 0; });
    // A device node of our own, the null device's numbers, where the test may make one.
    if (::geteuid() == 0) {
        QTest::newRow("a link to a device node") << std::function([](const QByteArray &path) {
            const QByteArray node = path + ".node";
            return ::mknod(node.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0
                && ::symlink(node.constData(), path.constData()) == 0;
        });
    }
    // clang-format on
}

void TestSettingsStore::neverWaitsOnOrWritesIntoWhatIsNotAFile()
{
    QFETCH(std::function<bool(const QByteArray &)>, make);
    const QString root = m_home.filePath(QString::fromLatin1(QTest::currentDataTag()));
    const QString folder = root + u"/Tavrin"_s;
    QVERIFY(QDir().mkpath(folder));
    const QByteArray file = QFile::encodeName(folder + u"/Tavrin.conf"_s);
    QVERIFY(make(file));
    struct stat before = {};
    QCOMPARE(::lstat(file.constData(), &before), 0);
    // What a link leads to, when it leads anywhere.
    struct stat targetBefore = {};
    const bool leads = ::stat(file.constData(), &targetBefore) == 0;
    struct stat deviceBefore = {};
    QCOMPARE(::stat("/dev/null", &deviceBefore), 0);
    const QStringList entriesBefore =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    // Opening a pipe for writing would wait for a reader for ever.
    QtSettingsStore store(root);
    QElapsedTimer timer;
    timer.start();
    const bool written = store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s);
    const qint64 elapsed = timer.elapsed();
    qInfo("%s: the write gave up after %lld ms", QTest::currentDataTag(), elapsed);
    QVERIFY(!written);
    // Without waiting: a second is already far more than a look takes, five for a busy machine.
    QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));

    // Nothing was replaced, and nothing was left beside it.
    struct stat after = {};
    QCOMPARE(::lstat(file.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             entriesBefore);
    if (leads) {
        struct stat targetAfter = {};
        QCOMPARE(::stat(file.constData(), &targetAfter), 0);
        QCOMPARE(targetAfter.st_mode, targetBefore.st_mode);
        QCOMPARE(targetAfter.st_ino, targetBefore.st_ino);
        QCOMPARE(targetAfter.st_rdev, targetBefore.st_rdev);
    }
    struct stat deviceAfter = {};
    QCOMPARE(::stat("/dev/null", &deviceAfter), 0);
    QVERIFY(S_ISCHR(deviceAfter.st_mode));
    QCOMPARE(deviceAfter.st_rdev, deviceBefore.st_rdev);
    QCOMPARE(deviceAfter.st_ino, deviceBefore.st_ino);
}

void TestSettingsStore::linkToARegularFileIsFollowed()
{
    // A user who keeps the configuration among their dotfiles: the link stays, the file it
    // leads to gets the entry, and the temporary file is made beside that file.
    const QString root = m_home.filePath(u"dotfiles"_s);
    const QString kept = m_home.filePath(u"dotfiles-repository"_s);
    QVERIFY(QDir().mkpath(root + u"/Tavrin"_s));
    QVERIFY(QDir().mkpath(kept));
    const QString real = kept + u"/Tavrin.conf"_s;
    QVERIFY(writeFile(real, "[Settings]\nMainTop=1\n"));
    const QString link = root + u"/Tavrin/Tavrin.conf"_s;
    QCOMPARE(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);

    QtSettingsStore store(root);
    QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s));
    QCOMPARE(QFileInfo(link).symLinkTarget(), real);
    QCOMPARE(contentsOf(real), QByteArray("[Settings]\nMainTop=1\nMainLeft=1440\n"));
    QCOMPARE(QDir(kept).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"Tavrin.conf"_s});
}

void TestSettingsStore::keepsTheLinesItDidNotWrite_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("no file yet") << QByteArray() << QByteArray("[Settings]\nMainLeft=1440\n");
    QTest::newRow("the key replaced in place")
        << QByteArray("[Settings]\nMainLeft=15\nMainTop=30\n") << QByteArray("[Settings]\nMainLeft=1440\nMainTop=30\n");
    QTest::newRow("comments, lines without =, other sections")
        << QByteArray("; written by hand\n# another comment\n[Other]\nMainLeft=5\nfree text\n\n[Settings]\n; mine\nMainTop=30\n\n[Last]\nx=1\n")
        << QByteArray("; written by hand\n# another comment\n[Other]\nMainLeft=5\nfree text\n\n[Settings]\n; mine\nMainTop=30\nMainLeft=1440\n\n[Last]\nx=1\n");
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("[Settings]\nName=\xCF\xF0\xE8\xE2\xE5\xF2\n\xFF\xFE garbage\nMainLeft=1\n")
        << QByteArray("[Settings]\nName=\xCF\xF0\xE8\xE2\xE5\xF2\n\xFF\xFE garbage\nMainLeft=1440\n");
    QTest::newRow("no section yet, no newline at the end")
        << QByteArray("[Other]\na=1") << QByteArray("[Other]\na=1\n\n[Settings]\nMainLeft=1440\n");
    QTest::newRow("Windows line ends")
        << QByteArray("[Settings]\r\nMainLeft=2\r\nMainTop=3\r\n") << QByteArray("[Settings]\r\nMainLeft=1440\r\nMainTop=3\r\n");
    // clang-format on
}

void TestSettingsStore::keepsTheLinesItDidNotWrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString root = m_home.filePath(u"lines-"_s + QString::fromLatin1(QTest::currentDataTag()));
    const QString file = root + u"/Tavrin/Tavrin.conf"_s;
    QVERIFY(QDir().mkpath(root + u"/Tavrin"_s));
    if (!before.isNull())
        QVERIFY(writeFile(file, before));
    QtSettingsStore store(root);
    QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s));
    QCOMPARE(contentsOf(file), after);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
