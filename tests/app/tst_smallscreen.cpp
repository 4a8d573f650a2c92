// SPDX-License-Identifier: GPL-3.0-or-later
// A window larger than its screen, as at a scale factor of 2 on a 1920 × 1080 screen: the
// window fits the screen and its client area scrolls, so that every control can be reached.
#include "app/formlayout.h"
#include "platform/look/twips.h"
#include "tests/support/formdriver.h"

#include <QLocale>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

class TestSmallScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian)); }
    void windowFitsTheScreen();
    void everyControlCanBeReached_data();
    void everyControlCanBeReached();
};

void TestSmallScreen::windowFitsTheScreen()
{
    FormDriver form;
    const QRect available = form.window.screen()->availableGeometry();
    // The design's client area alone is taller than the screen here.
    QVERIFY(twipsToWholePixels(formlayout::ClientHeight) > available.height());
    QVERIFY2(available.contains(form.window.frameGeometry()), qPrintable(QStringLiteral("%1 × %2 at %3, %4")
                                                                             .arg(form.window.frameGeometry().width())
                                                                             .arg(form.window.frameGeometry().height())
                                                                             .arg(form.window.frameGeometry().x())
                                                                             .arg(form.window.frameGeometry().y())));
    auto *scrolled = qobject_cast<QScrollArea *>(form.window.centralWidget());
    QVERIFY(scrolled);
    QCOMPARE(scrolled->widget(), form.panel().canvas);
    QVERIFY(scrolled->verticalScrollBar()->maximum() > 0);
    // The design keeps its size and places inside the scrolled area.
    QCOMPARE(form.panel().canvas->size(),
             QSize(twipsToWholePixels(formlayout::ClientWidth), twipsToWholePixels(formlayout::ClientHeight))
                 .expandedTo(scrolled->viewport()->size()));
}

void TestSmallScreen::everyControlCanBeReached_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    for (const formlayout::ControlRow &row : formlayout::controls())
        QTest::newRow(row.name) << QString::fromLatin1(row.name);
    // clang-format on
}

void TestSmallScreen::everyControlCanBeReached()
{
    QFETCH(QString, name);
    FormDriver form;
    auto *scrolled = qobject_cast<QScrollArea *>(form.window.centralWidget());
    QVERIFY(scrolled);
    QWidget *control = form.panel().canvas->findChild<QWidget *>(name);
    QVERIFY(control);
    // Scrolled to as a whole box (ensureWidgetVisible would bring only an entry box's caret).
    const QRect placed = control->geometry();
    scrolled->ensureVisible(placed.center().x(), placed.center().y(), placed.width() / 2 + 1, placed.height() / 2 + 1);
    const QRect shown(control->mapTo(scrolled->viewport(), QPoint(0, 0)), control->size());
    QVERIFY2(scrolled->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("%1 lies at %2, %3 of a %4 × %5 view")
                            .arg(name)
                            .arg(shown.x())
                            .arg(shown.y())
                            .arg(scrolled->viewport()->width())
                            .arg(scrolled->viewport()->height())));
}

QTEST_MAIN(TestSmallScreen)
#include "tst_smallscreen.moc"
