// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "platform/look/colours.h"
#include "tests/support/formdriver.h"

#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

// Every command of the main window without a mouse: the menu bar by Alt and the arrow
// keys, the command buttons by Tab and Space. (The tab order itself, the option buttons'
// keys and the prompts' Enter and Esc have tests of their own.)
class TestKeyboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        setUpApplication(*qApp);
        QLocale::setDefault(QLocale(QLocale::Russian));
    }
    void menuCommand_data();
    void menuCommand();
    void escapeLeavesTheMenuWithoutACommand();
    void altHighlightsTheMenuBarItem();
    void commandButton_data();
    void commandButton();
};

namespace {

void press(Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        QWidget *target =
            QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        QVERIFY(target);
        QTest::keyClick(target, key);
    }
}

void activate(FormDriver &form)
{
    form.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
}

} // namespace

void TestKeyboard::menuCommand_data()
{
    // clang-format off
    // From Alt: the arrow keys to the right along the menu bar, then down into "действия".
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("down");
    const char *const items[] = {"PR1", "PR2", "TR1", "RB", "TR2", "PL", "KR", "PR8"};
    for (int i = 0; i < 8; ++i)
        QTest::newRow(items[i]) << QString::fromLatin1(items[i]) << 0 << i + 1;
    QTest::newRow("avtor") << u"avtor"_s << 1 << 0;
    QTest::newRow("OS") << u"OS"_s << 3 << 0;
    QTest::newRow("exit") << u"exit"_s << 2 << 0;
    // clang-format on
}

void TestKeyboard::menuCommand()
{
    QFETCH(QString, command);
    QFETCH(int, right);
    QFETCH(int, down);
    FormDriver form;
    activate(form);
    QAction *action = form.menuItem(command);
    QVERIFY(action);
    QSignalSpy triggered(action, &QAction::triggered);
    QVERIFY(!form.window.menuBar()->activeAction());

    press(Qt::Key_Alt);
    QVERIFY(form.window.menuBar()->activeAction());
    QCOMPARE(form.window.menuBar()->activeAction()->objectName(), u"Dei"_s);
    press(Qt::Key_Right, right);
    // Down opens "действия" at its first item; each further Down goes one item on.
    press(Qt::Key_Down, down);
    if (down > 0) {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu->activeAction(), action);
    } else {
        QCOMPARE(form.window.menuBar()->activeAction(), action);
    }
    // Exit ends the program's event loop; here no loop runs, so the test goes on.
    press(Qt::Key_Return);
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!QApplication::activePopupWidget());
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &form.window)
            window->close();
    }
}

void TestKeyboard::escapeLeavesTheMenuWithoutACommand()
{
    FormDriver form;
    activate(form);
    QSignalSpy triggered(form.window.menuBar(), &QMenuBar::triggered);
    press(Qt::Key_Alt);
    press(Qt::Key_Down, 4);
    QVERIFY(QApplication::activePopupWidget());
    press(Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    press(Qt::Key_Escape);
    QVERIFY(!form.window.menuBar()->activeAction());
    QCOMPARE(triggered.count(), 0);
    QCOMPARE(QApplication::focusWidget(), form.panel().sideA);
    QVERIFY(form.dialogs.askedPrompts().isEmpty());
}

void TestKeyboard::altHighlightsTheMenuBarItem()
{
    FormDriver form;
    activate(form);
    QMenuBar *bar = form.window.menuBar();
    const auto itemImage = [bar](int index) {
        return bar->grab(bar->actionGeometry(bar->actions().at(index))).toImage();
    };
    const QImage before = itemImage(0);
    press(Qt::Key_Alt);
    QCOMPARE(bar->activeAction(), bar->actions().at(0));
    // The item's background, off its caption, stands out from the bar's, and moves along
    // with the arrow keys.
    const QPoint corner(2, 2);
    QVERIFY2(contrastRatio(itemImage(0).pixelColor(corner), before.pixelColor(corner)) >= 3,
             qPrintable(itemImage(0).pixelColor(corner).name()));
    const QImage secondBefore = itemImage(1);
    press(Qt::Key_Right);
    QVERIFY(contrastRatio(itemImage(1).pixelColor(corner), secondBefore.pixelColor(corner)) >= 3);
    QCOMPARE(itemImage(0), before);
    press(Qt::Key_Escape);
}

void TestKeyboard::commandButton_data()
{
    // clang-format off
    // How many Tabs from txtSt1, in the window's tab order.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tabs");
    QTest::newRow("cmdRes") << u"cmdRes"_s << 4;
    QTest::newRow("cmdExit") << u"cmdExit"_s << 5;
    QTest::newRow("Command1") << u"Command1"_s << 6;
    // clang-format on
}

void TestKeyboard::commandButton()
{
    QFETCH(QString, button);
    QFETCH(int, tabs);
    FormDriver form;
    activate(form);
    auto *target = qobject_cast<QPushButton *>(form.button(button));
    QVERIFY(target);
    QSignalSpy clicked(target, &QAbstractButton::clicked);
    press(Qt::Key_Tab, tabs);
    QCOMPARE(QApplication::focusWidget(), target);
    press(Qt::Key_Space);
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
