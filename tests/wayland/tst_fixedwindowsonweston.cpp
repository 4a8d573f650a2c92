// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-size windows on a Wayland compositor that leaves the frames to its clients
// (weston): this runs on Qt's Wayland platform, where Qt draws the main window's title bar
// itself. weston runs without a seat; Qt 6.4's own input method for Wayland fails on a
// focused entry box then, so the test's environment names Qt's compose input method.
#include "app/application.h"
#include "extras/aboutwindow.h"
#include "platform/dialogs.h"
#include "platform/look/twips.h"
#include "platform/window/fixedwindowtitlebar.h"
#include "tests/support/formdriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;

class TestFixedWindowsOnWeston : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void aboutWindow();
    void prompts_data();
    void prompts();
};

namespace {

// Pictures to look at, where TAVRIN_SCREENSHOTS names a folder: the window as Qt renders it,
// and weston's screen with the main window beneath it.
void takeScreenshots(QWidget *window, const QString &name)
{
    const QString shots = qEnvironmentVariable("TAVRIN_SCREENSHOTS");
    if (shots.isEmpty())
        return;
    QVERIFY(window->grab().save(QDir(shots).filePath(name + u"-grab.png"_s)));
    // weston fades its screen in as it starts.
    QTest::qWait(1500);
    QProcess screenshooter;
    screenshooter.setWorkingDirectory(shots);
    screenshooter.start(u"weston-screenshooter"_s, {});
    QVERIFY(screenshooter.waitForStarted());
    while (!screenshooter.waitForFinished(10))
        QCoreApplication::processEvents();
    QCOMPARE(screenshooter.exitCode(), 0);
}

// What is wrong with the window's title bar, if anything: there must be one of ours at the
// top, with the window's title and a close button alone, and none of Qt's around it.
QString titleBarProblems(QWidget *window, const QString &title)
{
    QStringList problems;
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint))
        problems << u"not frameless"_s;
    if (window->windowHandle()->frameMargins() != QMargins())
        problems << u"Qt draws a frame round it"_s;
    const QList<FixedWindowTitleBar *> bars = window->findChildren<FixedWindowTitleBar *>();
    if (bars.size() != 1)
        return (problems << u"%1 title bars of our own"_s.arg(bars.size())).join(u"; ");
    const FixedWindowTitleBar *bar = bars.first();
    if (!bar->isVisible() || bar->geometry() != QRect(0, 0, window->width(), FixedWindowTitleBar::Height))
        problems << u"the bar is not across the top"_s;
    if (bar->accessibleName() != title)
        problems << u"the bar's title is «%1»"_s.arg(bar->accessibleName());
    QStringList names;
    for (const QAbstractButton *button : bar->findChildren<QAbstractButton *>())
        names << button->accessibleName();
    if (names != QStringList{u"Закрыть"_s} || !bar->closeButton()->isVisible()
        || !bar->rect().contains(bar->closeButton()->geometry()))
        problems << u"the bar's buttons are %1"_s.arg(names.join(u", "));
    if (window->minimumSize() != window->maximumSize())
        problems << u"not of a fixed size"_s;
    return problems.join(u"; ");
}

} // namespace

void TestFixedWindowsOnWeston::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName().startsWith(u"wayland"_s), qPrintable(QGuiApplication::platformName()));
    setUpApplication(*qApp);
}

void TestFixedWindowsOnWeston::aboutWindow()
{
    FormDriver form;
    // weston draws no frames: Qt draws the main window's, title bar and all, within the window.
    const QMargins mainFrame = form.window.windowHandle()->frameMargins();
    QVERIFY2(mainFrame.top() > 0, "Qt draws no title bar on the main window: not the compositor this test needs");
    QVERIFY(FixedWindowTitleBar::qtDrawsTitleBars());

    QVERIFY(form.run(u"avtor"_s));
    QPointer<AboutWindow> about;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!about)
            about = qobject_cast<AboutWindow *>(window);
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));

    const QString problems = titleBarProblems(about, u"About Tavrin"_s);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    FixedWindowTitleBar *bar = about->findChild<FixedWindowTitleBar *>();
    // The window's own buttons are OK alone.
    QStringList windowButtons;
    for (const QAbstractButton *button : about->findChildren<QAbstractButton *>())
        if (!bar->isAncestorOf(button))
            windowButtons << button->text();
    QCOMPARE(windowButtons, QStringList{u"OK"_s});

    // The client area keeps its size and its controls their places, below the bar.
    const QSize client = twipsRect(0, 0, 8925, 5355).size();
    QCOMPARE(about->size(), client + QSize(0, FixedWindowTitleBar::Height));
    auto *ok = about->findChild<QPushButton *>(u"cmdOK"_s);
    QVERIFY(ok);
    QCOMPARE(ok->geometry(), twipsRect(7320, 4800, 1260, 345).translated(0, FixedWindowTitleBar::Height));
    // The compositor has no seat, so no window has the keyboard: the focus the window keeps.
    QCOMPARE(about->focusWidget(), ok);

    takeScreenshots(about, u"about"_s);

    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!about || !about->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!about, "closed, the About window is not destroyed");
}

void TestFixedWindowsOnWeston::prompts_data()
{
    QTest::addColumn<bool>("warning");
    QTest::newRow("input prompt") << false;
    QTest::newRow("warning") << true;
}

void TestFixedWindowsOnWeston::prompts()
{
    QFETCH(bool, warning);
    FormDriver form;
    QString problems = u"no prompt open"_s;
    QTimer::singleShot(0, &form.window, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (!QTest::qWaitForWindowExposed(dialog)) {
            problems = u"the prompt did not show"_s;
            dialog->reject();
            return;
        }
        problems = titleBarProblems(dialog, u"Tavrin"_s);
        takeScreenshots(dialog, warning ? u"warning"_s : u"prompt"_s);
        // Its close button closes it, as a cancel.
        if (auto *bar = dialog->findChild<FixedWindowTitleBar *>())
            QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([dialog] { return !dialog->isVisible(); }, 5000)) {
            problems += u"; its close button left it open"_s;
            dialog->reject();
        }
    });
    QtDialogs dialogs;
    if (warning)
        dialogs.warning(&form.window, u"неверное значение"_s);
    else
        QCOMPARE(dialogs.prompt(&form.window, u"введите сторону а"_s), QString());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

QTEST_MAIN(TestFixedWindowsOnWeston)
#include "tst_fixedwindowsonweston.moc"
