// SPDX-License-Identifier: GPL-3.0-or-later
// Every way of choosing an option button runs its calculator exactly once; the one with
// the keyboard focus shows it plainly.
#include "platform/look/colours.h"
#include "tests/support/formdriver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLocale>
#include <QRadioButton>

class TestOptionButtons : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian)); }
    void computesOnce_data();
    void computesOnce();
    void screenReaderSeesAnOptionButton();
    void focusFrameStandsOut_data();
    void focusFrameStandsOut();
};

namespace {

enum class Way { Mouse, Space, ArrowDown, ArrowUp, PressAction, ToggleAction };

void choose(FormDriver &form, QAbstractButton *rhombus, Way way)
{
    switch (way) {
    case Way::Mouse:
        QTest::mouseClick(rhombus, Qt::LeftButton, {}, QPoint(rhombus->width() - 5, rhombus->height() / 2));
        return;
    case Way::Space:
        rhombus->setFocus();
        QTest::keyClick(rhombus, Qt::Key_Space);
        return;
    case Way::ArrowDown:
    case Way::ArrowUp: {
        // From the selected button next to it: the trapezoid above, the parallelogram below.
        QAbstractButton *from = form.button(QLatin1String(way == Way::ArrowDown ? "Option3" : "Option2"));
        from->setChecked(true);
        from->setFocus();
        QTest::keyClick(from, way == Way::ArrowDown ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    case Way::PressAction:
    case Way::ToggleAction: {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(rhombus);
        QVERIFY(accessible && accessible->actionInterface());
        accessible->actionInterface()->doAction(way == Way::PressAction ? QAccessibleActionInterface::pressAction()
                                                                        : QAccessibleActionInterface::toggleAction());
        return;
    }
    }
}

} // namespace

void TestOptionButtons::computesOnce_data()
{
    // clang-format off
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("alreadySelected");
    QTest::newRow("mouse") << Way::Mouse << false;
    QTest::newRow("mouse on the selected one") << Way::Mouse << true;
    QTest::newRow("space") << Way::Space << false;
    QTest::newRow("space on the selected one") << Way::Space << true;
    QTest::newRow("arrow down") << Way::ArrowDown << false;
    QTest::newRow("arrow up") << Way::ArrowUp << false;
    QTest::newRow("screen reader's press") << Way::PressAction << false;
    QTest::newRow("screen reader's press on the selected one") << Way::PressAction << true;
    QTest::newRow("screen reader's toggle") << Way::ToggleAction << false;
    QTest::newRow("screen reader's toggle on the selected one") << Way::ToggleAction << true;
    // clang-format on
}

void TestOptionButtons::computesOnce()
{
    QFETCH(Way, way);
    QFETCH(bool, alreadySelected);
    FormDriver form;
    form.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QAbstractButton *rhombus = form.button(QStringLiteral("Option4"));
    if (alreadySelected)
        rhombus->setChecked(true);
    // The rhombus asks for its diagonals: one calculation is these two prompts, no more.
    form.dialogs.expectPrompt(QStringLiteral("введите диагональ d1"), QStringLiteral("6"))
        .expectPrompt(QStringLiteral("введите диагональ d2"), QStringLiteral("4"));

    choose(form, rhombus, way);
    QTest::qWait(200); // long enough for a delayed click to show

    QCOMPARE(form.dialogs.problems(), QString());
    QCOMPARE(form.dialogs.askedPrompts().size(), 2);
    QCOMPARE(form.panel().result->text(), QStringLiteral("12"));
    QVERIFY(rhombus->isChecked());
    const QList<QAbstractButton *> checked = [&] {
        QList<QAbstractButton *> all;
        for (auto *button : form.window.centralWidget()->findChildren<QRadioButton *>())
            if (button->isChecked())
                all.append(button);
        return all;
    }();
    QCOMPARE(checked, QList<QAbstractButton *>{rhombus});
}

void TestOptionButtons::screenReaderSeesAnOptionButton()
{
    FormDriver form;
    QAbstractButton *circle = form.button(QStringLiteral("Option7"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(circle);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::RadioButton);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("круг"));
    QVERIFY(accessible->state().checkable);
    QVERIFY(!accessible->state().checked);
    circle->setChecked(true);
    QVERIFY(accessible->state().checked);
    const QStringList actions = accessible->actionInterface()->actionNames();
    QVERIFY(actions.contains(QAccessibleActionInterface::pressAction()));
    QVERIFY(actions.contains(QAccessibleActionInterface::toggleAction()));
}

void TestOptionButtons::focusFrameStandsOut_data()
{
    // clang-format off
    // Each of the design's back colours.
    QTest::addColumn<QString>("name");
    for (const char *name : {"Option1", "Option3", "Option8", "Option7", "Option6"})
        QTest::newRow(name) << QString::fromLatin1(name);
    // clang-format on
}

void TestOptionButtons::focusFrameStandsOut()
{
    QFETCH(QString, name);
    FormDriver form;
    form.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form.window));
    QAbstractButton *option = form.button(name);
    QVERIFY(option);
    const QImage before = option->grab().toImage();
    option->setFocus(Qt::TabFocusReason);
    QVERIFY(option->hasFocus());
    const QImage focused = option->grab().toImage();
    QCOMPARE(focused.size(), before.size());

    // A ring two pixels wide round the whole box turns at least 3 : 1 against what showed
    // there without the focus; only where the indicator or a letter already touched the
    // edge in the frame's colour may it not (a few pixels in a hundred).
    int ring = 0;
    int standingOut = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (x >= 2 && y >= 2 && x < focused.width() - 2 && y < focused.height() - 2)
                continue;
            ++ring;
            standingOut += contrastRatio(focused.pixelColor(x, y), before.pixelColor(x, y)) >= 3;
        }
    }
    QVERIFY2(standingOut >= ring * 95 / 100,
             qPrintable(QStringLiteral("%1 of %2 pixels stand out").arg(standingOut).arg(ring)));
}

QTEST_MAIN(TestOptionButtons)
#include "tst_optionbuttons.moc"
