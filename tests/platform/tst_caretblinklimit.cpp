// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/look/caretblinklimit.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

// Checks that a caret blink limit drops the cursor flash time to 0 after a quiet spell, and that a
// key press or a click brings it back. The flash time is one value for the whole application, so
// both tests set their own starting value before they create the limit, then read it back through
// flashTime().
class TestCaretBlinkLimit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void blinkingStopsAndInputRestartsIt_data();
    void blinkingStopsAndInputRestartsIt();
    void caretTheDesktopKeepsSteadyStaysSteady();
};

namespace {

constexpr int Limit = 150;

int flashTime()
{
    return QGuiApplication::styleHints()->cursorFlashTime();
}

} // namespace

void TestCaretBlinkLimit::blinkingStopsAndInputRestartsIt_data()
{
    // clang-format off
    QTest::addColumn<QString>("input");
    QTest::newRow("a key press") << "key";
    QTest::newRow("a click") << "click";
    // clang-format on
}

void TestCaretBlinkLimit::blinkingStopsAndInputRestartsIt()
{
    QFETCH(QString, input);
    QApplication::setCursorFlashTime(1000);
    QLineEdit box;
    box.show();
    CaretBlinkLimit limit(nullptr, Limit);
    QCOMPARE(flashTime(), 1000);
    // A flash time of 0 means a steady caret. The check polls for up to 750 ms, five times the 150
    // ms limit, to allow for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(flashTime(), 0, 5 * Limit);

    if (input == QLatin1String("key"))
        QTest::keyClick(&box, Qt::Key_A);
    else
        QTest::mouseClick(&box, Qt::LeftButton);
    QCOMPARE(flashTime(), 1000);
    QVERIFY(limit.isBlinking());
    QTRY_COMPARE_WITH_TIMEOUT(flashTime(), 0, 5 * Limit);
}

void TestCaretBlinkLimit::caretTheDesktopKeepsSteadyStaysSteady()
{
    QApplication::setCursorFlashTime(0);
    QLineEdit box;
    box.show();
    CaretBlinkLimit limit(nullptr, Limit);
    QTest::keyClick(&box, Qt::Key_A);
    QCOMPARE(flashTime(), 0);
    // Twice the limit, so a change set off by the end of the quiet spell shows as well as one set
    // off by the key.
    QTest::qWait(2 * Limit);
    QCOMPARE(flashTime(), 0);
}

QTEST_MAIN(TestCaretBlinkLimit)
#include "tst_caretblinklimit.moc"
