// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window ends: closing it closes the other windows and keeps its last place
// and size; the two exit commands end the program at once and keep nothing.
#include "app/application.h"
#include "app/mainwindow.h"
#include "platform/settingsstore.h"
#include "tests/support/recordingsettingsstore.h"
#include "tests/support/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A window of the program's other than the main one, that notes when it is closed.
class OtherWindow : public QWidget
{
public:
    OtherWindow(QString name, QStringList &log, QWidget *parent = nullptr)
        : QWidget(parent, Qt::Window)
        , m_name(std::move(name))
        , m_log(log)
    {
        resize(200, 100);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_log.append(m_name + u" closed"_s);
        event->accept();
    }

private:
    QString m_name;
    QStringList &m_log;
};

const QStringList Keys{u"MainLeft"_s, u"MainTop"_s, u"MainWidth"_s, u"MainHeight"_s};

// Runs the event loop until the program ends with the step queued, at most five seconds.
int runUntilEnd(const std::function<void()> &step)
{
    QTimer::singleShot(0, qApp, step);
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, qApp, [] { QCoreApplication::exit(99); });
    giveUp.start(5000);
    return QCoreApplication::exec();
}

} // namespace

class TestMainWindowClose : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void closeWritesTheFrameGeometry_data();
    void closeWritesTheFrameGeometry();
    void closeAtTheDesignPlace();
    void maximisedCloseWritesTheMaximisedFrame();
    void closeIntoTheRealStore();
    void minimisedCloseWritesNothing();
    void closeClosesTheOtherWindowsFirst();
    void closeEndsTheProgram();
    void storeThatCannotBeWrittenStillCloses();
    void settingsThatAreNoFileDoNotHoldTheClose_data();
    void settingsThatAreNoFileDoNotHoldTheClose();
    void savedValuesAreNeverReadBack();
    void exitCommandsWriteNothing_data();
    void exitCommandsWriteNothing();

private:
    void makeWindow(SettingsStore &store);
    static QSettings savedSettings();

    ScriptedDialogs m_dialogs;
    RecordingSettingsStore m_recorder;
    std::unique_ptr<MainWindow> m_form;
};

void TestMainWindowClose::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QStandardPaths::setTestModeEnabled(true);
    setUpApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestMainWindowClose::init()
{
    m_recorder = RecordingSettingsStore();
    QSettings settings = savedSettings();
    settings.clear();
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
}

void TestMainWindowClose::cleanup()
{
    m_form.reset();
    QVERIFY2(m_dialogs.problems().isEmpty(), qPrintable(m_dialogs.problems()));
}

void TestMainWindowClose::makeWindow(SettingsStore &store)
{
    m_form = std::make_unique<MainWindow>(m_dialogs, store);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

QSettings TestMainWindowClose::savedSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Tavrin"_s, u"Tavrin"_s);
}

void TestMainWindowClose::closeWritesTheFrameGeometry_data()
{
    // clang-format off
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("moved and resized") << QRect(200, 150, 900, 700) << QStringList{u"3000"_s, u"2250"_s, u"13500"_s, u"10500"_s};
    QTest::newRow("at the screen's corner") << QRect(0, 0, 640, 480) << QStringList{u"0"_s, u"0"_s, u"9600"_s, u"7200"_s};
    QTest::newRow("odd pixels") << QRect(33, 7, 301, 199) << QStringList{u"495"_s, u"105"_s, u"4515"_s, u"2985"_s};
    QTest::newRow("partly off the screen") << QRect(-50, -20, 500, 400) << QStringList{u"-750"_s, u"-300"_s, u"7500"_s, u"6000"_s};
    // clang-format on
}

void TestMainWindowClose::closeWritesTheFrameGeometry()
{
    QFETCH(QRect, frame);
    QFETCH(QStringList, values);

    makeWindow(m_recorder);
    // Moving places the frame; resizing sizes what is inside it.
    m_form->move(frame.topLeft());
    m_form->resize(frame.size().shrunkBy(m_form->windowHandle()->frameMargins()));
    QTRY_COMPARE(m_form->frameGeometry(), frame);
    QVERIFY(m_form->close());

    QCOMPARE(m_recorder.keys(), Keys);
    for (qsizetype i = 0; i < Keys.size(); ++i) {
        const RecordingSettingsStore::Write &write = m_recorder.writes()[i];
        QCOMPARE(write.application, u"Tavrin"_s);
        QCOMPARE(write.section, u"Settings"_s);
        QCOMPARE(write.value, values[i]);
    }
}

void TestMainWindowClose::closeAtTheDesignPlace()
{
    makeWindow(m_recorder);
    const QMargins frame = m_form->windowHandle()->frameMargins();
    const int menu = m_form->menuBar()->height();
    QVERIFY(m_form->close());
    QCOMPARE(m_recorder.keys(), Keys);
    // The client area starts at 1440 × 1260 twips and is 12630 × 8760; the frame around it
    // holds the menu bar above it and the platform's borders.
    QVERIFY(menu > 0);
    const QStringList expected{QString::number(1440 - 15 * frame.left()),
                               QString::number(1260 - 15 * (frame.top() + menu)),
                               QString::number(12630 + 15 * (frame.left() + frame.right())),
                               QString::number(8760 + 15 * (frame.top() + menu + frame.bottom()))};
    QStringList written;
    for (const RecordingSettingsStore::Write &write : m_recorder.writes())
        written << write.value;
    QCOMPARE(written, expected);
}

void TestMainWindowClose::maximisedCloseWritesTheMaximisedFrame()
{
    makeWindow(m_recorder);
    m_form->showMaximized();
    const QRect screen = m_form->screen()->availableGeometry();
    QTRY_COMPARE(m_form->frameGeometry(), screen);
    QVERIFY(m_form->close());
    QCOMPARE(m_recorder.keys(), Keys);
    const QStringList expected{QString::number(screen.left() * 15), QString::number(screen.top() * 15),
                               QString::number(screen.width() * 15), QString::number(screen.height() * 15)};
    QStringList written;
    for (const RecordingSettingsStore::Write &write : m_recorder.writes())
        written << write.value;
    QCOMPARE(written, expected);
}

void TestMainWindowClose::closeIntoTheRealStore()
{
    QtSettingsStore store;
    makeWindow(store);
    m_form->move(120, 90);
    m_form->resize(QSize(850, 640).shrunkBy(m_form->windowHandle()->frameMargins()));
    QTRY_COMPARE(m_form->frameGeometry(), QRect(120, 90, 850, 640));
    QVERIFY(m_form->close());

    // The per-user store: Tavrin/Tavrin.conf in the user's configuration folder.
    const QString file =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Tavrin/Tavrin.conf"_s;
    QVERIFY2(QFile::exists(file), qPrintable(file));
    QSettings settings(file, QSettings::IniFormat);
    QCOMPARE(settings.childGroups(), QStringList{u"Settings"_s});
    settings.beginGroup(u"Settings"_s);
    QCOMPARE(settings.value(u"MainLeft"_s).toString(), u"1800"_s);
    QCOMPARE(settings.value(u"MainTop"_s).toString(), u"1350"_s);
    QCOMPARE(settings.value(u"MainWidth"_s).toString(), u"12750"_s);
    QCOMPARE(settings.value(u"MainHeight"_s).toString(), u"9600"_s);
}

void TestMainWindowClose::minimisedCloseWritesNothing()
{
    QStringList log;
    m_recorder.setLog(&log);
    makeWindow(m_recorder);
    OtherWindow other(u"other"_s, log);
    other.show();
    m_form->showMinimized();
    QTRY_VERIFY(m_form->isMinimized());
    QVERIFY(m_form->close());
    // The other windows are closed all the same; only the saving is left out.
    QCOMPARE(log, QStringList{u"other closed"_s});
    QVERIFY(m_recorder.writes().isEmpty());
}

void TestMainWindowClose::closeClosesTheOtherWindowsFirst()
{
    QStringList log;
    m_recorder.setLog(&log);
    makeWindow(m_recorder);
    // One window of the main window's own, like the About window, and one on its own.
    auto *owned = new OtherWindow(u"owned"_s, log, m_form.get());
    owned->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> ownedGuard(owned);
    OtherWindow standalone(u"standalone"_s, log);
    standalone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&standalone));
    owned->show();
    QVERIFY(QTest::qWaitForWindowExposed(owned));

    QVERIFY(m_form->close());
    // The one shown last closes first, then the four values are written.
    QCOMPARE(log, (QStringList{u"owned closed"_s, u"standalone closed"_s, u"MainLeft"_s, u"MainTop"_s, u"MainWidth"_s,
                               u"MainHeight"_s}));
    QVERIFY(!standalone.isVisible());
    QTRY_VERIFY(!ownedGuard);
}

void TestMainWindowClose::closeEndsTheProgram()
{
    QStringList log;
    m_recorder.setLog(&log);
    makeWindow(m_recorder);
    OtherWindow other(u"other"_s, log);
    other.show();
    QCOMPARE(runUntilEnd([this] { m_form->close(); }), 0);
    QVERIFY(!m_form->isVisible());
    QCOMPARE(log, (QStringList{u"other closed"_s, u"MainLeft"_s, u"MainTop"_s, u"MainWidth"_s, u"MainHeight"_s}));
}

void TestMainWindowClose::storeThatCannotBeWrittenStillCloses()
{
    m_recorder.setWritable(false);
    makeWindow(m_recorder);
    QCOMPARE(runUntilEnd([this] { m_form->close(); }), 0);
    QVERIFY(!m_form->isVisible());
    QVERIFY(!m_recorder.writes().isEmpty());
}

void TestMainWindowClose::settingsThatAreNoFileDoNotHoldTheClose_data()
{
    // clang-format off
    QTest::addColumn<bool>("pipe"); // else a link to the null device
    QTest::newRow("the settings file is a pipe") << true;
    QTest::newRow("the settings file is a link to /dev/null") << false;
    // clang-format on
}

void TestMainWindowClose::settingsThatAreNoFileDoNotHoldTheClose()
{
    QFETCH(bool, pipe);
    // A configuration folder of its own: QSettings, here and in other tests, would wait on the pipe.
    QTemporaryDir configuration;
    QVERIFY(configuration.isValid());
    const QString folder = configuration.filePath(u"Tavrin"_s);
    QVERIFY(QDir().mkpath(folder));
    const QByteArray file = QFile::encodeName(folder + u"/Tavrin.conf"_s);
    QVERIFY(pipe ? ::mkfifo(file.constData(), 0600) == 0 : ::symlink("/dev/null", file.constData()) == 0);

    QtSettingsStore store(configuration.path());
    makeWindow(store);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runUntilEnd([this] { m_form->close(); }), 0);
    const qint64 elapsed = timer.elapsed();
    qInfo("%s: closed in %lld ms", QTest::currentDataTag(), elapsed);
    QVERIFY(!m_form->isVisible());
    // A second at most on an ordinary machine; five for a slow or busy one, or the sanitizer.
    QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));
    struct stat status = {};
    QCOMPARE(::lstat(file.constData(), &status), 0);
    QVERIFY(pipe ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode));
    QCOMPARE(::stat("/dev/null", &status), 0);
    QVERIFY(S_ISCHR(status.st_mode));
}

void TestMainWindowClose::savedValuesAreNeverReadBack()
{
    // Whatever an earlier close kept, the window opens at its design place and size.
    QtSettingsStore store;
    const std::pair<const char *, const char *> saved[] = {
        {"MainLeft", "6000"}, {"MainTop", "4500"}, {"MainWidth", "3000"}, {"MainHeight", "1500"}};
    for (const auto &[key, value] : saved)
        QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, QString::fromLatin1(key), QString::fromLatin1(value)));
    makeWindow(store);
    QCOMPARE(m_form->centralWidget()->mapToGlobal(QPoint(0, 0)), QPoint(96, 84));
    QCOMPARE(m_form->centralWidget()->size(), QSize(842, 584));
}

void TestMainWindowClose::exitCommandsWriteNothing_data()
{
    // clang-format off
    QTest::addColumn<QString>("command");
    QTest::newRow("the button") << u"cmdExit"_s;
    QTest::newRow("the menu command") << u"exit"_s;
    // clang-format on
}

void TestMainWindowClose::exitCommandsWriteNothing()
{
    QFETCH(QString, command);

    // A value kept by an earlier close.
    QtSettingsStore store;
    QVERIFY(store.write(u"Tavrin"_s, u"Settings"_s, u"MainLeft"_s, u"777"_s));

    QStringList log;
    makeWindow(store);
    OtherWindow other(u"other"_s, log);
    other.show();
    m_form->move(300, 200);

    QCOMPARE(runUntilEnd([this, command] {
                 if (auto *button = m_form->findChild<QPushButton *>(command))
                     QTest::mouseClick(button, Qt::LeftButton);
                 else
                     m_form->menuBar()->findChild<QAction *>(command)->trigger();
             }),
             0);

    // No close handler ran: the windows were left as they were and nothing was written.
    QVERIFY(m_form->isVisible());
    QVERIFY(log.isEmpty());
    QSettings settings = savedSettings();
    settings.beginGroup(u"Settings"_s);
    QCOMPARE(settings.childKeys(), QStringList{u"MainLeft"_s});
    QCOMPARE(settings.value(u"MainLeft"_s).toString(), u"777"_s);
}

QTEST_MAIN(TestMainWindowClose)
#include "tst_mainwindowclose.moc"
