// SPDX-License-Identifier: GPL-3.0-or-later
// The About window on a Wayland compositor that leaves the frames to its clients (weston):
// this runs on Qt's Wayland platform, where Qt draws the main window's title bar itself.
#include "aboutwindow.h"
#include "application.h"
#include "fixedwindowtitlebar.h"
#include "formdriver.h"
#include "twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWindow>

using namespace Qt::StringLiterals;

class TestAboutOnWeston : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void titleBarWithACloseButtonOnly();
};

void TestAboutOnWeston::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName().startsWith(u"wayland"_s), qPrintable(QGuiApplication::platformName()));
    setUpApplication(*qApp);
}

void TestAboutOnWeston::titleBarWithACloseButtonOnly()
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

    // Qt draws nothing around it: no frame, so none of its buttons.
    QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(about->windowHandle()->frameMargins(), QMargins());

    const QList<FixedWindowTitleBar *> bars = about->findChildren<FixedWindowTitleBar *>();
    QCOMPARE(bars.size(), 1);
    FixedWindowTitleBar *bar = bars.first();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry(), QRect(0, 0, about->width(), FixedWindowTitleBar::Height));
    // One button on the bar, the close button; the window's own buttons are OK alone.
    const QList<QAbstractButton *> barButtons = bar->findChildren<QAbstractButton *>();
    QCOMPARE(barButtons.size(), 1);
    QCOMPARE(barButtons.first(), bar->closeButton());
    QCOMPARE(bar->closeButton()->accessibleName(), u"Закрыть"_s);
    QVERIFY(bar->closeButton()->isVisible());
    QVERIFY(bar->rect().contains(bar->closeButton()->geometry()));
    QStringList windowButtons;
    for (const QAbstractButton *button : about->findChildren<QAbstractButton *>())
        if (!bar->isAncestorOf(button))
            windowButtons << button->text();
    QCOMPARE(windowButtons, QStringList{u"OK"_s});
    QCOMPARE(bar->accessibleName(), u"About Tavrin"_s);

    // The client area keeps its size and its controls their places, below the bar.
    const QSize client = twipsRect(0, 0, 8925, 5355).size();
    QCOMPARE(about->size(), client + QSize(0, FixedWindowTitleBar::Height));
    QCOMPARE(about->minimumSize(), about->maximumSize());
    auto *ok = about->findChild<QPushButton *>(u"cmdOK"_s);
    QVERIFY(ok);
    QCOMPARE(ok->geometry(), twipsRect(7320, 4800, 1260, 345).translated(0, FixedWindowTitleBar::Height));
    // The compositor has no seat, so no window has the keyboard: the focus the window keeps.
    QCOMPARE(about->focusWidget(), ok);

    // Pictures to look at: the window as Qt renders it, and weston's screen with both windows.
    if (const QString shots = qEnvironmentVariable("TAVRIN_SCREENSHOTS"); !shots.isEmpty()) {
        QVERIFY(about->grab().save(QDir(shots).filePath(u"about-grab.png"_s)));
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

    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!about || !about->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!about, "closed, the About window is not destroyed");
}

QTEST_MAIN(TestAboutOnWeston)
#include "aboutonweston.moc"
