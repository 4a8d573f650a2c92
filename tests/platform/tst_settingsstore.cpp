// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: where its entries go, that a store which cannot be written
// says so and keeps its old file whole, that it never waits on or writes through to
// something that is not a regular file, that it keeps every line it did not write and
// changes the ones QSettings reads, that a write killed at any step leaves the old file or
// the new one and at most one leftover, and that the owner's file, group and mode stand.
#include "platform/settingsstore.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string_view>

#include <dlfcn.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The store's calls that put a file in place, as the test sees them: each is told to the
// watcher before it is made and after, with its descriptor (the folder's, for a rename).
std::function<void(std::string_view call, bool made, int fd)> systemCallWatcher;

template <typename Function> Function *realCall(const char *name)
{
    return reinterpret_cast<Function *>(::dlsym(RTLD_NEXT, name));
}

void tell(std::string_view call, bool made, int fd)
{
    if (systemCallWatcher)
        systemCallWatcher(call, made, fd);
}

} // namespace

// These stand in for the C library's own, which they call: the program links its store
// statically, so its calls come here.
extern "C" int fsync(int fd)
{
    static const auto real = realCall<int(int)>("fsync");
    tell("fsync", false, fd);
    const int result = real(fd);
    tell("fsync", true, fd);
    return result;
}

extern "C" int linkat(int fromFolder, const char *from, int toFolder, const char *to, int flags) noexcept
{
    static const auto real = realCall<int(int, const char *, int, const char *, int)>("linkat");
    tell("linkat", false, toFolder);
    const int result = real(fromFolder, from, toFolder, to, flags);
    tell("linkat", true, toFolder);
    return result;
}

extern "C" int renameat(int fromFolder, const char *from, int toFolder, const char *to) noexcept
{
    static const auto real = realCall<int(int, const char *, int, const char *)>("renameat");
    tell("renameat", false, toFolder);
    const int result = real(fromFolder, from, toFolder, to);
    tell("renameat", true, toFolder);
    return result;
}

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

constexpr uid_t Nobody = 65534;
constexpr qint64 SizeLimit = 1024 * 1024;

// Runs the body in a child process, as the user nobody when asked, and gives its exit
// status as waitpid() has it: what a kill or an exit leaves on disk, and an ordinary user's
// rights in a root run.
int inChild(const std::function<bool()> &body, bool asNobody = false)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0))
            ::_exit(3);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return status;
}

bool exitedWell(int status)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

struct stat statusOf(const QString &path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        status.st_ino = 0;
    return status;
}

QString settingsValue(const QString &file, const QString &key)
{
    return QSettings(file, QSettings::IniFormat).value(key).toString();
}

// Every file and folder under the root with its owner, group, mode, inode and bytes.
QStringList describeTree(const QString &root)
{
    QStringList tree;
    QDirIterator walk(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        const struct stat status = statusOf(path);
        tree << QStringLiteral("%1 %2:%3 %4 %5 %6")
                    .arg(path)
                    .arg(status.st_uid)
                    .arg(status.st_gid)
                    .arg(status.st_mode, 0, 8)
                    .arg(status.st_ino)
                    .arg(QString::fromLatin1(S_ISREG(status.st_mode) ? contentsOf(path).toHex() : QByteArray()));
    }
    tree.sort();
    return tree;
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
    void sizeLimitHoldsForWhatIsWritten_data();
    void sizeLimitHoldsForWhatIsWritten();
    void costIsOnePassWhateverTheNumberOfKeys();
    void newFileIsOnDiskBeforeItTakesThePlace();
    void killAtEachStepLeavesTheOldFileOrTheNew_data();
    void killAtEachStepLeavesTheOldFileOrTheNew();
    void killsAtRandomMomentsLeaveAtMostOneLeftover();
    void writersAtOnceEachSave();
    void leftoverThatIsNotOursStays_data();
    void leftoverThatIsNotOursStays();
    void ownersSettingsStand_data();
    void ownersSettingsStand();
    void modeAndGroupAreKept_data();
    void modeAndGroupAreKept();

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
    QTest::newRow("a semicolon") << u"Settings"_s << u"MainHeight"_s << u"a;b"_s;
    QTest::newRow("a comma") << u"Settings"_s << u"MainHeight"_s << u"a,b"_s;
    QTest::newRow("an equals sign") << u"Settings"_s << u"MainHeight"_s << u"a=b"_s;
    QTest::newRow("a double quote") << u"Settings"_s << u"MainHeight"_s << u"a\"b"_s;
    QTest::newRow("a backslash") << u"Settings"_s << u"MainHeight"_s << u"a\\b"_s;
    QTest::newRow("a blank inside") << u"Settings"_s << u"MainHeight"_s << u"a b"_s;
    QTest::newRow("a blank before") << u"Settings"_s << u"MainHeight"_s << u" a"_s;
    QTest::newRow("a blank after") << u"Settings"_s << u"MainHeight"_s << u"a "_s;
    QTest::newRow("a tab after") << u"Settings"_s << u"MainHeight"_s << u"a\t"_s;
    QTest::newRow("a line end") << u"Settings"_s << u"MainHeight"_s << u"a\nb"_s;
    QTest::newRow("a control character before a digit") << u"Settings"_s << u"MainHeight"_s << u"\x01" "1"_s;
    QTest::newRow("a typed value's form") << u"Settings"_s << u"MainHeight"_s << u"@Rect(1 2 3 4)"_s;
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
    QTest::newRow("Windows line ends, a new key")
        << QByteArray("[Settings]\r\nMainTop=3\r\n[Other]\r\n") << QByteArray("[Settings]\r\nMainTop=3\r\nMainLeft=1440\r\n[Other]\r\n");
    QTest::newRow("a key twice: its last line, which QSettings reads")
        << QByteArray("[Settings]\nMainLeft=1\nMainTop=2\nMainLeft=111\n") << QByteArray("[Settings]\nMainLeft=1\nMainTop=2\nMainLeft=1440\n");
    QTest::newRow("the section twice: the key's last line")
        << QByteArray("[Settings]\nMainLeft=1\n[Other]\nx=1\n[Settings]\nMainLeft=111\n")
        << QByteArray("[Settings]\nMainLeft=1\n[Other]\nx=1\n[Settings]\nMainLeft=1440\n");
    QTest::newRow("the section twice, the key in the first only")
        << QByteArray("[Settings]\nMainLeft=1\n[Other]\nx=1\n[Settings]\nMainTop=2\n")
        << QByteArray("[Settings]\nMainLeft=1440\n[Other]\nx=1\n[Settings]\nMainTop=2\n");
    QTest::newRow("the section twice, the key in neither: into the last")
        << QByteArray("[Settings]\nMainTop=1\n[Other]\nx=1\n[Settings]\nMainWidth=2\n\n[Last]\ny=1\n")
        << QByteArray("[Settings]\nMainTop=1\n[Other]\nx=1\n[Settings]\nMainWidth=2\nMainLeft=1440\n\n[Last]\ny=1\n");
    QTest::newRow("the key as QSettings escapes it")
        << QByteArray("[Settings]\nMain%4Ceft=1\nMainLeft2=3\n") << QByteArray("[Settings]\nMainLeft=1440\nMainLeft2=3\n");
    QTest::newRow("the section as QSettings escapes it")
        << QByteArray("[%53ettings]\nMainLeft=1\n") << QByteArray("[%53ettings]\nMainLeft=1440\n");
    QTest::newRow("other keys' case")
        << QByteArray("[Settings]\nmainleft=1\n[settings]\nMainLeft=2\n") << QByteArray("[Settings]\nmainleft=1\nMainLeft=1440\n[settings]\nMainLeft=2\n");
    QTest::newRow("a quoted value over two lines")
        << QByteArray("[Settings]\nMainLeft=\"1\n[Other]\"\nMainTop=3\n") << QByteArray("[Settings]\nMainLeft=1440\nMainTop=3\n");
    QTest::newRow("a value over two lines by its escaped line end")
        << QByteArray("[Settings]\nMainLeft=1\\\nMainLeft=2\n") << QByteArray("[Settings]\nMainLeft=1440\n");
    QTest::newRow("a comment after the value")
        << QByteArray("[Settings]\nMainLeft=15 ; mine\nMainTop=3\n") << QByteArray("[Settings]\nMainLeft=1440; mine\nMainTop=3\n");
    QTest::newRow("a comment that looks like the key")
        << QByteArray("[Settings]\nMainLeft=1\n;MainLeft=2\n") << QByteArray("[Settings]\nMainLeft=1440\n;MainLeft=2\n");
    QTest::newRow("the key's own line left open in a quote")
        << QByteArray("[Settings]\nMainLeft=\"15") << QByteArray("[Settings]\nMainLeft=1440");
    QTest::newRow("a quote left open in a later section")
        << QByteArray("[Settings]\nMainTop=1\n[Other]\nx=\"abc") << QByteArray("[Settings]\nMainTop=1\nMainLeft=1440\n[Other]\nx=\"abc");
    // A null `after`: lines added at the end would be read as part of the open last line,
    // so nothing is written.
    QTest::newRow("the text ends inside a quote") << QByteArray("[Other]\nx=\"abc\n") << QByteArray();
    QTest::newRow("the text ends after a backslash") << QByteArray("[Settings]\nMainTop=1\\") << QByteArray();
    QTest::newRow("the text ends in an escaped line end") << QByteArray("[Other]\nx=1\\\r") << QByteArray();
    QTest::newRow("a UTF-8 mark before the first section")
        << QByteArray("\xEF\xBB\xBF[Settings]\nMainLeft=1\n") << QByteArray("\xEF\xBB\xBF[Settings]\nMainLeft=1440\n");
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
    const bool written = store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s);
    if (after.isNull()) {
        QVERIFY(!written);
        QCOMPARE(contentsOf(file), before);
        return;
    }
    QVERIFY(written);
    QCOMPARE(contentsOf(file), after);
    // The line changed is the one QSettings reads.
    QCOMPARE(settingsValue(file, u"Settings/MainLeft"_s), u"1440"_s);
}

void TestSettingsStore::sizeLimitHoldsForWhatIsWritten_data()
{
    // clang-format off
    // The file before: its size, all of it a comment after MainLeft=1; what MainLeft gets.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("written");
    QTest::newRow("a file of exactly 1 MiB, the same length after") << SizeLimit << u"2"_s << true;
    QTest::newRow("a file one byte over 1 MiB") << SizeLimit + 1 << u"2"_s << false;
    QTest::newRow("a write that makes exactly 1 MiB") << SizeLimit - 3 << u"1440"_s << true;
    QTest::newRow("a write that makes one byte over 1 MiB") << SizeLimit - 2 << u"1440"_s << false;
    // clang-format on
}

void TestSettingsStore::sizeLimitHoldsForWhatIsWritten()
{
    QFETCH(qint64, size);
    QFETCH(QString, value);
    QFETCH(bool, written);
    const QString root = m_home.filePath(u"limit-"_s + QString::fromLatin1(QTest::currentDataTag()));
    const QString file = root + u"/Tavrin/Tavrin.conf"_s;
    QVERIFY(QDir().mkpath(root + u"/Tavrin"_s));
    QByteArray before = "[Settings]\nMainLeft=1\n;";
    before += QByteArray(qsizetype(size) - before.size() - 1, 'x') + '\n';
    QCOMPARE(before.size(), size);
    QVERIFY(writeFile(file, before));

    QtSettingsStore store(root);
    QCOMPARE(store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, value), written);
    if (written) {
        QCOMPARE(QFileInfo(file).size(), size + value.size() - 1);
        QCOMPARE(settingsValue(file, u"Settings/MainLeft"_s), value);
    } else {
        QVERIFY(contentsOf(file) == before);
    }
    QCOMPARE(entriesOf(root + u"/Tavrin"_s), QStringList{u"Tavrin.conf"_s});
}

void TestSettingsStore::costIsOnePassWhateverTheNumberOfKeys()
{
    // Nearly 1 MiB of empty lines, and many keys at once: a store that went over the file
    // once a key would take seconds here.
    const QString root = m_home.filePath(u"cost"_s);
    const QString file = root + u"/Tavrin/Tavrin.conf"_s;
    QVERIFY(QDir().mkpath(root + u"/Tavrin"_s));
    QVERIFY(writeFile(file, "[Settings]\n" + QByteArray(SizeLimit - 8192, '\n')));
    QList<SettingsStore::Entry> entries;
    for (int i = 0; i < 200; ++i)
        entries.append({u"Key"_s + QString::number(i), QString::number(i * 15)});

    QtSettingsStore store(root);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(store.writeAll(u"Tavrin"_s, u"Settings"_s, entries));
    const qint64 elapsed = timer.elapsed();
    qInfo("200 keys into 1 MiB of empty lines: %lld ms", elapsed);
    // A few milliseconds on an idle machine; a second leaves room for a busy one and the sanitizer.
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    QCOMPARE(settingsValue(file, u"Settings/Key199"_s), u"2985"_s);
}

void TestSettingsStore::newFileIsOnDiskBeforeItTakesThePlace()
{
    const QString root = m_home.filePath(u"order"_s);
    const QString file = root + u"/Tavrin/Tavrin.conf"_s;
    QVERIFY(QDir().mkpath(root + u"/Tavrin"_s));
    QVERIFY(writeFile(file, "[Settings]\nMainLeft=1\n"));

    // What each call was made on: the new file, or the folder.
    QStringList calls;
    systemCallWatcher = [&calls](std::string_view call, bool made, int fd) {
        struct stat status = {};
        if (!made && ::fstat(fd, &status) == 0)
            calls << QString::fromLatin1(call) + (S_ISDIR(status.st_mode) ? u" folder"_s : u" file"_s);
    };
    QtSettingsStore store(root);
    const bool written = store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s);
    systemCallWatcher = nullptr;
    QVERIFY(written);
    // The bytes are on disk before the file has a name, the name before it replaces the
    // old file, and the rename on disk at the end.
    QCOMPARE(calls, (QStringList{u"fsync file"_s, u"linkat folder"_s, u"renameat folder"_s, u"fsync folder"_s}));
    QCOMPARE(settingsValue(file, u"Settings/MainLeft"_s), u"1440"_s);
}

void TestSettingsStore::killAtEachStepLeavesTheOldFileOrTheNew_data()
{
    // clang-format off
    // The call the writing process is killed at, before it (false) or after it; what is in
    // the place of the file then, and whether the new file is left beside it.
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("made");
    QTest::addColumn<bool>("newInPlace");
    QTest::addColumn<bool>("leftover");
    QTest::newRow("written, not on disk yet") << u"fsync"_s << false << false << false;
    QTest::newRow("on disk, with no name yet") << u"linkat"_s << false << false << false;
    QTest::newRow("named, not renamed yet") << u"renameat"_s << false << false << true;
    QTest::newRow("renamed") << u"renameat"_s << true << true << false;
    // clang-format on
}

void TestSettingsStore::killAtEachStepLeavesTheOldFileOrTheNew()
{
    QFETCH(QString, call);
    QFETCH(bool, made);
    QFETCH(bool, newInPlace);
    QFETCH(bool, leftover);
    const QString root = m_home.filePath(u"kill-"_s + QString::fromLatin1(QTest::currentDataTag()));
    const QString folder = root + u"/Tavrin"_s;
    const QString file = folder + u"/Tavrin.conf"_s;
    QVERIFY(QDir().mkpath(folder));
    const QByteArray before = "[Settings]\nMainLeft=1\n" + QByteArray(100'000, ';') + '\n';
    QVERIFY(writeFile(file, before));
    QByteArray after = before;
    after.replace("MainLeft=1\n", "MainLeft=1440\n");

    const QByteArray killAt = call.toLatin1();
    const int status = inChild([&] {
        systemCallWatcher = [&](std::string_view seen, bool seenMade, int) {
            if (seen == std::string_view(killAt.constData()) && seenMade == made)
                ::raise(SIGKILL);
        };
        return QtSettingsStore(root).write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s);
    });
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, qPrintable(QString::number(status)));

    QVERIFY(contentsOf(file) == (newInPlace ? after : before));
    const QStringList left = entriesOf(folder);
    qInfo("%s: %s", QTest::currentDataTag(), qPrintable(left.join(u", "_s)));
    if (leftover) {
        QCOMPARE(left, (QStringList{u".Tavrin.conf.new"_s, u"Tavrin.conf"_s}));
        QVERIFY(contentsOf(folder + u"/.Tavrin.conf.new"_s) == after);
    } else {
        QCOMPARE(left, QStringList{u"Tavrin.conf"_s});
    }

    // The next write takes the leftover away.
    QVERIFY(QtSettingsStore(root).write(u"Tavrin"_s, u"Settings"_s, u"MainTop"_s, u"975"_s));
    QCOMPARE(entriesOf(folder), QStringList{u"Tavrin.conf"_s});
    QCOMPARE(settingsValue(file, u"Settings/MainTop"_s), u"975"_s);
}

void TestSettingsStore::killsAtRandomMomentsLeaveAtMostOneLeftover()
{
    // A writer that goes on writing a file of nearly 1 MiB, killed after a while each time.
    const QString root = m_home.filePath(u"random-kills"_s);
    const QString folder = root + u"/Tavrin"_s;
    const QString file = folder + u"/Tavrin.conf"_s;
    QVERIFY(QDir().mkpath(folder));
    const QByteArray padding = ';' + QByteArray(900'000, 'x') + '\n';
    QVERIFY(writeFile(file, "[Settings]\nMainLeft=0\n" + padding));
    int leftovers = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            QtSettingsStore store(root);
            for (int i = 1;; ++i)
                store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, QString::number(i % 2));
        }
        QVERIFY(child > 0);
        ::usleep(useconds_t(1000 + (round * 7919) % 20000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const QByteArray now = contentsOf(file);
        QVERIFY(now == "[Settings]\nMainLeft=0\n" + padding || now == "[Settings]\nMainLeft=1\n" + padding);
        const QStringList left = entriesOf(folder);
        QVERIFY2(left.size() <= 2, qPrintable(left.join(u", "_s)));
        leftovers += int(left.size()) - 1;
    }
    qInfo("60 kills: %d left a file behind until the next write", leftovers);
    QVERIFY(QtSettingsStore(root).write(u"Tavrin"_s, u"Settings"_s, u"MainTop"_s, u"1"_s));
    QCOMPARE(entriesOf(folder), QStringList{u"Tavrin.conf"_s});
}

void TestSettingsStore::writersAtOnceEachSave()
{
    // Two programs closing at the same moment, round after round: each write is made, one
    // after the other, and neither takes the other's new file for a leftover.
    const QString root = m_home.filePath(u"at-once"_s);
    const QString folder = root + u"/Tavrin"_s;
    const QString file = folder + u"/Tavrin.conf"_s;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(file, "[Settings]\n;" + QByteArray(50'000, 'x') + '\n'));
    for (int round = 0; round < 30; ++round) {
        int start[2];
        QCOMPARE(::pipe(start), 0);
        pid_t writers[2];
        for (int i = 0; i < 2; ++i) {
            writers[i] = ::fork();
            if (writers[i] == 0) {
                ::close(start[1]);
                char go;
                // Both start when the pipe closes.
                const bool started = ::read(start[0], &go, 1) == 0;
                const bool written = QtSettingsStore(root).write(
                    u"Tavrin"_s, u"Settings"_s, i == 0 ? u"MainLeft"_s : u"MainTop"_s, QString::number(round));
                ::_exit(started && written ? 0 : 1);
            }
            QVERIFY(writers[i] > 0);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t writer : writers) {
            int status = 0;
            QCOMPARE(::waitpid(writer, &status, 0), writer);
            QVERIFY2(exitedWell(status), qPrintable(u"round %1"_s.arg(round)));
        }
        // Each read the other's file before it wrote its own.
        const QByteArray now = contentsOf(file);
        QVERIFY(now.contains("\nMainLeft=" + QByteArray::number(round) + '\n'));
        QVERIFY(now.contains("\nMainTop=" + QByteArray::number(round) + '\n'));
        QCOMPARE(entriesOf(folder), QStringList{u"Tavrin.conf"_s});
    }
}

void TestSettingsStore::leftoverThatIsNotOursStays_data()
{
    // clang-format off
    // What stands under the leftover's name, made from its path.
    QTest::addColumn<std::function<bool(const QByteArray &)>>("make");
    QTest::newRow("a link to a file of the user's") << std::function([](const QByteArray &path) {
        const QByteArray kept = path + ".kept";
        return writeFile(QFile::decodeName(kept), "mine\n") && ::symlink(kept.constData(), path.constData()) == 0;
    });
    QTest::newRow("a folder") << std::function([](const QByteArray &path) { return ::mkdir(path.constData(), 0700) == 0; });
    if (::geteuid() == 0) {
        QTest::newRow("another user's file") << std::function([](const QByteArray &path) {
            return writeFile(QFile::decodeName(path), "theirs\n") && ::chown(path.constData(), Nobody, Nobody) == 0;
        });
    }
    // clang-format on
}

void TestSettingsStore::leftoverThatIsNotOursStays()
{
    QFETCH(std::function<bool(const QByteArray &)>, make);
    const QString root = m_home.filePath(u"not-ours-"_s + QString::fromLatin1(QTest::currentDataTag()));
    const QString folder = root + u"/Tavrin"_s;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + u"/Tavrin.conf"_s, "[Settings]\nMainLeft=1\n"));
    const QString name = folder + u"/.Tavrin.conf.new"_s;
    QVERIFY(make(QFile::encodeName(name)));
    const QStringList entriesBefore = entriesOf(folder);
    const struct stat before = statusOf(name);

    QVERIFY(!QtSettingsStore(root).write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s));
    QCOMPARE(contentsOf(folder + u"/Tavrin.conf"_s), QByteArray("[Settings]\nMainLeft=1\n"));
    QCOMPARE(entriesOf(folder), entriesBefore);
    const struct stat after = statusOf(name);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (S_ISLNK(before.st_mode))
        QCOMPARE(contentsOf(name), QByteArray("mine\n"));
}

void TestSettingsStore::ownersSettingsStand_data()
{
    // clang-format off
    // Makes the folder `root`/Tavrin and what is in it; the store then writes under `root`.
    QTest::addColumn<std::function<bool(const QString &)>>("make");
    const auto file = [](const QString &root, mode_t mode) {
        return QDir().mkpath(root + u"/Tavrin"_s) && writeFile(root + u"/Tavrin/Tavrin.conf"_s, "[Settings]\nMainLeft=1\n")
            && ::chmod(QFile::encodeName(root + u"/Tavrin/Tavrin.conf"_s).constData(), mode) == 0;
    };
    QTest::newRow("a file its owner made read-only") << std::function([file](const QString &root) { return file(root, 0444); });
    QTest::newRow("a file its owner may only read, others may write")
        << std::function([file](const QString &root) { return file(root, 0466); });
    QTest::newRow("a file with a second name") << std::function([file](const QString &root) {
        return file(root, 0644)
            && ::link(QFile::encodeName(root + u"/Tavrin/Tavrin.conf"_s).constData(),
                      QFile::encodeName(root + u"/second-name"_s).constData()) == 0;
    });
    // Root, run with a user's home: the user's file, folder and home stay the user's.
    if (::geteuid() == 0) {
        const auto give = [](const QString &path) {
            return ::chown(QFile::encodeName(path).constData(), Nobody, Nobody) == 0;
        };
        QTest::newRow("another user's file, which anyone may write")
            << std::function([file, give](const QString &root) {
                   return file(root, 0666) && give(root + u"/Tavrin"_s) && give(root + u"/Tavrin/Tavrin.conf"_s);
               });
        QTest::newRow("another user's file in a folder of ours")
            << std::function([file, give](const QString &root) { return file(root, 0600) && give(root + u"/Tavrin/Tavrin.conf"_s); });
        QTest::newRow("another user's folder with no file yet")
            << std::function([give](const QString &root) { return QDir().mkpath(root + u"/Tavrin"_s) && give(root + u"/Tavrin"_s); });
        QTest::newRow("another user's configuration folder with no folder of ours yet")
            << std::function([give](const QString &root) { return QDir().mkpath(root) && give(root); });
    }
    // clang-format on
}

void TestSettingsStore::ownersSettingsStand()
{
    QFETCH(std::function<bool(const QString &)>, make);
    const QString root = m_home.filePath(u"stand-"_s + QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(make(root));
    const QStringList before = describeTree(root);
    QElapsedTimer timer;
    timer.start();
    const bool written = QtSettingsStore(root).write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s);
    const qint64 elapsed = timer.elapsed();
    QVERIFY(!written);
    // Left alone at once.
    QVERIFY2(elapsed < 500, qPrintable(QString::number(elapsed)));
    const QStringList after = describeTree(root);
    QCOMPARE(after, before);
}

void TestSettingsStore::modeAndGroupAreKept_data()
{
    // clang-format off
    // The file's mode and group (-1: the user's own); whether the user nobody writes it, in a
    // sticky folder that everyone may write, as /tmp.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("asNobodyInASharedFolder");
    QTest::newRow("0600") << 0600 << -1 << false;
    QTest::newRow("0604") << 0604 << -1 << false;
    QTest::newRow("0640") << 0640 << -1 << false;
    QTest::newRow("0666") << 0666 << -1 << false;
    QTest::newRow("0640 of the group users") << 0640 << 100 << false;
    QTest::newRow("the owner's, in a sticky folder") << 0644 << -1 << true;
    // clang-format on
}

void TestSettingsStore::modeAndGroupAreKept()
{
    QFETCH(int, mode);
    QFETCH(int, group);
    QFETCH(bool, asNobodyInASharedFolder);
    if (::geteuid() != 0 && (asNobodyInASharedFolder || group >= 0)) {
        // The user's own supplementary group would do for the group row; any will not.
        gid_t groups[64];
        const int count = ::getgroups(64, groups);
        if (asNobodyInASharedFolder || std::find(groups, groups + std::max(count, 0), gid_t(group)) == groups + count)
            QSKIP("needs root, to give the file to the user nobody or to another group");
    }
    QTemporaryDir shared;
    QVERIFY(shared.isValid());
    const QString root = shared.path();
    const QString folder = root + u"/Tavrin"_s;
    const QString file = folder + u"/Tavrin.conf"_s;
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chmod(QFile::encodeName(root).constData(), 0755), 0);
    if (asNobodyInASharedFolder)
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    QVERIFY(writeFile(file, "[Settings]\nMainLeft=1\n"));
    const QByteArray path = QFile::encodeName(file);
    if (asNobodyInASharedFolder)
        QCOMPARE(::chown(path.constData(), Nobody, Nobody), 0);
    if (group >= 0)
        QCOMPARE(::chown(path.constData(), uid_t(-1), gid_t(group)), 0);
    QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
    const struct stat before = statusOf(file);

    const int status =
        inChild([&] { return QtSettingsStore(root).write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s); },
                asNobodyInASharedFolder);
    QVERIFY2(exitedWell(status), qPrintable(QString::number(status)));
    const struct stat after = statusOf(file);
    QVERIFY(after.st_ino != before.st_ino); // replaced, not rewritten
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(settingsValue(file, u"Settings/MainLeft"_s), u"1440"_s);
    QCOMPARE(entriesOf(folder), QStringList{u"Tavrin.conf"_s});
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
