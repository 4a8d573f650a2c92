// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings store: where its entries go, and that a store which cannot be
// written says so, keeps its old file whole and does not bring the program down.
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/fsuid.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    void cleanup();
    void writesUnderTheApplicationAndSection();
    void writeAllKeepsEveryEntry();
    void everyTextReadsBackAsWritten_data();
    void everyTextReadsBackAsWritten();
    void readOnlyFolderKeepsTheOldFile();
    void folderThatCannotBeMade();

private:
    QTemporaryDir m_home;
};

void TestSettingsStore::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_home.isValid());
}

void TestSettingsStore::cleanup()
{
    // Back to the user's configuration folder (the test one) for the next case.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

void TestSettingsStore::writesUnderTheApplicationAndSection()
{
    const QString folder = m_home.filePath(u"plain"_s);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);

    QtSettingsStore store;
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);

    QtSettingsStore store;
    QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1"_s));
    QVERIFY(store.write(u"Tavrin"_s, u"Other"_s, u"Kept"_s, u"yes"_s));
    const SettingsStore::Entry entries[] = {
        {u"MainLeft"_s, u"1440"_s}, {u"MainTop"_s, u"975"_s}, {u"MainWidth"_s, u"12750"_s}, {u"MainHeight"_s, u"-15"_s}};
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
}

void TestSettingsStore::everyTextReadsBackAsWritten()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QString folder = m_home.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    const QString file = folder + u"/Tavrin/Tavrin.conf"_s;
    {
        // What another writer left: a list, which the file holds in a form of its own.
        QSettings earlier(file, QSettings::IniFormat);
        earlier.setValue(u"Other/List"_s, QStringList{u"a"_s, u"b c"_s});
    }

    // Written over a file that only QSettings reads whole, then over one of the store's own.
    QtSettingsStore store;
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, root);
    QtSettingsStore store;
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
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker);
    QtSettingsStore store;
    QVERIFY(!store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"1440"_s));
    QCOMPARE(contentsOf(blocker), QByteArray("not a folder\n"));
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
