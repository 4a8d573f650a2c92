// SPDX-License-Identifier: GPL-3.0-or-later
// The input prompt as an X window manager sees it: this runs on a real X server.
#include "app/application.h"
#include "platform/dialogs.h"
#include "platform/window/fixedwindowtitlebar.h"
#include "windowproperties.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QTest>
#include <QTimer>

#include <cstdlib>

class TestPromptOnScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void fixedSizeAndCentredOnTheMainWindow();
};

void TestPromptOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    setUpApplication(*qApp);
}

void TestPromptOnScreen::fixedSizeAndCentredOnTheMainWindow()
{
    QWidget main;
    main.setGeometry(200, 150, 800, 600);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    QMap<QString, QString> properties;
    QRect prompt;
    bool seen = false;
    bool ownTitleBar = true;
    QTimer::singleShot(0, &main, [&] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (dialog && QTest::qWaitForWindowExposed(dialog)) {
            // The prompt as it stays once its layout has settled and Qt has told the X server.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QTest::qWait(50);
            properties = windowProperties(dialog);
            prompt = dialog->geometry();
            ownTitleBar = dialog->windowFlags().testFlag(Qt::FramelessWindowHint)
                          || !dialog->findChildren<FixedWindowTitleBar *>().isEmpty();
            seen = true;
        }
        if (dialog)
            dialog->reject();
    });
    QtDialogs dialogs;
    dialogs.prompt(&main, QStringLiteral("введите диагональ d1"));
    QVERIFY2(seen, "the prompt did not show");

    // A fixed frame: it cannot be resized, and has neither a minimise nor a maximise button.
    QVERIFY(!properties.isEmpty());
    const QString minimum = properties.value(QStringLiteral("min_size"));
    QVERIFY2(minimum.contains(u'x') && !minimum.startsWith(u'0'), qPrintable(minimum));
    QCOMPARE(properties.value(QStringLiteral("max_size")), minimum);
    constexpr int MinimiseAndMaximise = 0x08 | 0x10;
    constexpr int MinimiseAndMaximiseButtons = 0x20 | 0x40;
    QCOMPARE(properties.value(QStringLiteral("mwm_functions")).toInt() & MinimiseAndMaximise, 0);
    QCOMPARE(properties.value(QStringLiteral("mwm_decorations")).toInt() & MinimiseAndMaximiseButtons, 0);
    // The window manager draws its title bar, honouring the flags: it has none of its own.
    QVERIFY(!ownTitleBar);
    // Owned by the main window, and centred on it. This display has no window manager, so
    // the windows have no frames; Qt places the prompt as though it had the frame it takes
    // for granted then, 10 pixels wide and 40 high in all, which moves it that much at most.
    QCOMPARE(properties.value(QStringLiteral("transient_for")), QString::number(main.winId()));
    const QPoint offset = prompt.center() - main.geometry().center();
    QVERIFY2(std::abs(offset.x()) <= 10 && std::abs(offset.y()) <= 40,
             qPrintable(QStringLiteral("%1, %2").arg(offset.x()).arg(offset.y())));
}

QTEST_MAIN(TestPromptOnScreen)
#include "tst_promptonscreen.moc"
