// SPDX-License-Identifier: GPL-3.0-or-later
// The About window as an X window manager sees it: this runs on a real X server.
#include "app/application.h"
#include "extras/aboutwindow.h"
#include "platform/window/fixedwindowtitlebar.h"
#include "tests/support/formdriver.h"
#include "windowproperties.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>

class TestAboutOnScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void toolWindowWithoutOwnerOrTaskbarButton();
};

void TestAboutOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    setUpApplication(*qApp);
}

void TestAboutOnScreen::toolWindowWithoutOwnerOrTaskbarButton()
{
    FormDriver form;
    QVERIFY(form.run(QStringLiteral("avtor")));
    AboutWindow *about = form.window.findChild<AboutWindow *>();
    QVERIFY2(!about, "the About window has an owner");
    for (QWidget *window : QApplication::topLevelWidgets())
        if (!about)
            about = qobject_cast<AboutWindow *>(window);
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));

    const QMap<QString, QString> main = windowProperties(&form.window);
    const QMap<QString, QString> properties = windowProperties(about);
    QVERIFY(!properties.isEmpty());
    QCOMPARE(main.value(QStringLiteral("type")), QStringLiteral("_NET_WM_WINDOW_TYPE_NORMAL"));
    // A utility window: taskbars list no button for it.
    QVERIFY2(properties.value(QStringLiteral("type")).startsWith(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")),
             qPrintable(properties.value(QStringLiteral("type"))));
    // Transient for the program as a whole, not for the main window: it has no owner, so it
    // neither hides with the main window nor is held above it.
    QVERIFY(properties.value(QStringLiteral("transient_for")) != QString::number(form.window.winId()));
    // A fixed frame: it cannot be resized, and has neither a minimise nor a maximise button.
    QCOMPARE(properties.value(QStringLiteral("min_size")), QStringLiteral("595x357"));
    QCOMPARE(properties.value(QStringLiteral("max_size")), QStringLiteral("595x357"));
    constexpr int MinimiseAndMaximise = 0x08 | 0x10;
    constexpr int MinimiseAndMaximiseButtons = 0x20 | 0x40;
    constexpr int CloseFunction = 0x20;
    const int functions = properties.value(QStringLiteral("mwm_functions")).toInt();
    const int decorations = properties.value(QStringLiteral("mwm_decorations")).toInt();
    QCOMPARE(functions & MinimiseAndMaximise, 0);
    QCOMPARE(functions & CloseFunction, CloseFunction);
    QCOMPARE(decorations & MinimiseAndMaximiseButtons, 0);
    // The window manager draws the title bar, honouring the flags: the window has none of its own.
    QVERIFY(!FixedWindowTitleBar::qtDrawsTitleBars());
    QVERIFY(!about->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(about->findChildren<FixedWindowTitleBar *>().isEmpty());
    about->close();
}

QTEST_MAIN(TestAboutOnScreen)
#include "tst_aboutonscreen.moc"
