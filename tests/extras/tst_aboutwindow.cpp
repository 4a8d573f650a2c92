// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"
#include "app/mainwindow.h"
#include "extras/aboutwindow.h"
#include "platform/settingsstore.h"
#include "platform/widgets/linecontrol.h"
#include "platform/widgets/shapemarker.h"
#include "tests/support/formdriver.h"
#include "tests/support/scripteddialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Opens the About window through the main window's menu action and checks its look, its single
// instance and its destruction. Each test gets a fresh FormDriver, opens the window with
// clickAvtor and finds it among the application's top-level widgets, since the window has no
// parent to search from. Tests that close a window must call settle before they check that it is
// gone, because the deletion waits for the event loop. Cleanup deletes windows that are still
// open, so one test's window is not mistaken for the next one's.
QList<AboutWindow *> aboutWindows()
{
    QList<AboutWindow *> found;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *about = qobject_cast<AboutWindow *>(window))
            found << about;
    return found;
}

// What a closed window leaves for later is done now.
void settle()
{
    // processEvents does not carry out a deleteLater posted from a test body, where no event loop
    // is running, so the deferred deletes are sent by type first. The null receiver stands for all
    // objects of this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// QTest runs the private slots in the order of declaration, with init before and cleanup after
// each test and each data row.
class TestAboutWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void newWindowSetsTheCaption();
    void designState();
    void secondClickRaisesWithoutRetitling();
    void secondClickRestoresItMinimised();
    void creditsAreSentencesAboveTheSeparator();
    void closingDestroysIt_data();
    void closingDestroysIt();
    void mainWindowWorksWhileOpen();
    void closingTheMainWindowClosesIt();

private:
    AboutWindow *clickAvtor();

    // Made in init and released in cleanup, so it is there for the whole of a test.
    std::unique_ptr<FormDriver> m_form;
};

void TestAboutWindow::initTestCase()
{
    // Runs once, before the first init, so the application is set up before a FormDriver builds
    // the main window.
    setUpApplication(*qApp);
}

void TestAboutWindow::init()
{
    QLocale::setDefault(QLocale(QLocale::Russian));
    m_form = std::make_unique<FormDriver>();
}

void TestAboutWindow::cleanup()
{
    // Deleted outright rather than closed, so nothing is left waiting for the event loop. A test
    // that stopped early at a failed check has its window removed here too. The list is a copy, so
    // it stays valid while the windows go.
    qDeleteAll(aboutWindows());
    QCOMPARE(m_form->dialogs.problems(), QString());
    m_form.reset();
}

// Returns the window only if exactly one is open after the trigger. A missing action, no window
// and two windows all give null, so a caller's check of the pointer also checks that there is a
// single instance.
AboutWindow *TestAboutWindow::clickAvtor()
{
    QAction *avtor = m_form->window.menuBar()->findChild<QAction *>(QStringLiteral("avtor"));
    if (!avtor)
        return nullptr;
    avtor->trigger();
    const QList<AboutWindow *> windows = aboutWindows();
    return windows.size() == 1 ? windows.front() : nullptr;
}

void TestAboutWindow::newWindowSetsTheCaption()
{
    AboutWindow *about = clickAvtor();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QCOMPARE(about->windowTitle(), QStringLiteral("About Tavrin"));
    QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
}

void TestAboutWindow::designState()
{
    AboutWindow *about = clickAvtor();
    QVERIFY(about);
    // Focus and the grabbed pixels are read below, so the window has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(about));

    // Modeless, no owner, fixed size with a close button only, no taskbar button.
    QCOMPARE(about->windowModality(), Qt::NonModal);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!about->parentWidget());
    // windowType leaves out the hint bits, so the title bar buttons are checked separately from
    // the flags.
    QCOMPARE(about->windowType(), Qt::Tool);
    const Qt::WindowFlags flags = about->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // geometry leaves out the window frame, so this is the position and size of the client area.
    QCOMPARE(about->geometry(), QRect(156, 129, 595, 357));
    // Equal limits are what make the size fixed.
    QCOMPARE(about->minimumSize(), about->maximumSize());

    auto *cmdOK = about->findChild<QPushButton *>(QStringLiteral("cmdOK"));
    QVERIFY(cmdOK);
    QCOMPARE(cmdOK->text(), QStringLiteral("OK"));
    QVERIFY(cmdOK->isDefault());
    QCOMPARE(QApplication::focusWidget(), cmdOK);
    QCOMPARE(cmdOK->geometry(), QRect(488, 320, 84, 23));

    auto *picIcon = about->findChild<QLabel *>(QStringLiteral("picIcon"));
    QVERIFY(picIcon);
    const QImage icon = picIcon->pixmap().toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(picIcon->geometry(), QRect(16, 16, 36, 36));

    auto *lblTitle = about->findChild<QLabel *>(QStringLiteral("lblTitle"));
    QVERIFY(lblTitle);
    // The label covers rows 16 to 295 and columns 70 to 560, so the separator at row 163 runs
    // through its rectangle.
    QCOMPARE(lblTitle->geometry(), QRect(70, 16, 491, 280));
    QVERIFY(lblTitle->wordWrap());
    QVERIFY(lblTitle->autoFillBackground());
    QCOMPARE(lblTitle->palette().color(QPalette::WindowText), QColor(0xC0, 0, 0));
    QCOMPARE(lblTitle->font().pointSizeF(), 24.0);
    QCOMPARE(lblTitle->text(), AboutWindow::credits());

    // The etched separator, both lines above the credits: grey, and white one pixel lower.
    auto *shadow = about->findChild<LineControl *>(QStringLiteral("Line1_1"));
    auto *light = about->findChild<LineControl *>(QStringLiteral("Line1_0"));
    QVERIFY(shadow && light);
    QCOMPARE(shadow->colour(), QColor(0x80, 0x80, 0x80));
    QCOMPARE(light->colour(), QColor(Qt::white));
    const QImage shot = about->grab().toImage();
    // Column 30 is left of the label, while 200 and 376 are inside it. There the label's filled
    // background would hide a line stacked below it, so these points check the stacking order as
    // well as the colours.
    QCOMPARE(shot.pixelColor(30, 163), QColor(0x80, 0x80, 0x80));
    QCOMPARE(shot.pixelColor(30, 164), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(30, 165), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(200, 163), QColor(0x80, 0x80, 0x80));
    QCOMPARE(shot.pixelColor(376, 163), QColor(0x80, 0x80, 0x80));
    QCOMPARE(shot.pixelColor(200, 164), QColor(Qt::white));
    // The white line has ended before column 400, and plain background shows in its row.
    QCOMPARE(shot.pixelColor(400, 164), about->palette().color(QPalette::Window));
}

void TestAboutWindow::secondClickRaisesWithoutRetitling()
{
    AboutWindow *first = clickAvtor();
    QVERIFY(first);
    // A second window, or its title set again, would put the caption back.
    first->setWindowTitle(QStringLiteral("still the first"));
    AboutWindow *second = clickAvtor();
    // A second window would make clickAvtor return null, so this comparison fails for that case as
    // well.
    QCOMPARE(second, first);
    QCOMPARE(second->windowTitle(), QStringLiteral("still the first"));
}

void TestAboutWindow::secondClickRestoresItMinimised()
{
    AboutWindow *first = clickAvtor();
    QVERIFY(first);
    first->showMinimized();
    QVERIFY(first->isMinimized());
    // A minimised window is still a top-level widget, so clickAvtor counts it. The same pointer
    // means that it was restored and not replaced.
    QCOMPARE(clickAvtor(), first);
    QVERIFY(!first->isMinimized());
    QVERIFY(first->isVisible());
}

void TestAboutWindow::creditsAreSentencesAboveTheSeparator()
{
    AboutWindow *about = clickAvtor();
    QVERIFY(about);
    // The credits hold one sentence per line; the label does the wrapping, so a line break in the
    // text always ends a sentence.
    const QStringList sentences = AboutWindow::credits().split(u'\n');
    QVERIFY(sentences.size() > 1);
    for (const QString &sentence : sentences) {
        QVERIFY2(sentence.front().isUpper() && sentence.endsWith(u'.'), qPrintable(sentence));
        QVERIFY2(!sentence.contains(QStringLiteral("  ")), qPrintable(sentence));
    }
    // In the label's own font and width, whatever face draws it, the text ends above the
    // separator, so no line of it is crossed.
    auto *lblTitle = about->findChild<QLabel *>(QStringLiteral("lblTitle"));
    auto *shadow = about->findChild<LineControl *>(QStringLiteral("Line1_1"));
    QVERIFY(lblTitle && shadow);
    // The rectangle is wrapped to the label's width but may grow past its height, and it is in the
    // label's coordinates. Adding the label's y turns its bottom into a window row: with the label
    // at 16 and the separator at row 163, the text has about 147 pixels.
    const QRect text =
        QFontMetrics(lblTitle->font())
            .boundingRect(lblTitle->contentsRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, lblTitle->text());
    QVERIFY2(lblTitle->y() + text.bottom() < shadow->geometry().center().y(),
             qPrintable(QStringLiteral("the text ends at %1").arg(lblTitle->y() + text.bottom())));
}

void TestAboutWindow::closingDestroysIt_data()
{
    // clang-format off
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "OK";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close button") << "close";
    // clang-format on
}

void TestAboutWindow::closingDestroysIt()
{
    QFETCH(QString, how);
    // A QPointer turns null when the window is destroyed, which a plain pointer could not show.
    QPointer<AboutWindow> about = clickAvtor();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowActive(about));
    if (how == QLatin1String("OK"))
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    else if (how == QLatin1String("Enter"))
        QTest::keyClick(about, Qt::Key_Return);
    else if (how == QLatin1String("Esc"))
        QTest::keyClick(about, Qt::Key_Escape);
    else
        about->close();
    // Until the deferred delete is carried out the pointer may still be set, even though the
    // window is already closed.
    settle();
    QVERIFY(about.isNull());
    QVERIFY(aboutWindows().isEmpty());

    // The next click builds and titles a new one.
    AboutWindow *again = clickAvtor();
    QVERIFY(again);
    QCOMPARE(again->windowTitle(), QStringLiteral("About Tavrin"));
}

void TestAboutWindow::mainWindowWorksWhileOpen()
{
    AboutWindow *about = clickAvtor();
    QVERIFY(about);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    m_form->window.activateWindow();
    // If the About window were modal, the main window would not take the clicks that follow.
    QVERIFY(QTest::qWaitForWindowActive(&m_form->window));

    m_form->setBoxes({QStringLiteral("3"), QStringLiteral("4")});
    QTest::mouseClick(m_form->button(QStringLiteral("Option1")), Qt::LeftButton);
    // 3 by 4 gives 12, so the calculator really ran while the About window was open.
    QCOMPARE(m_form->panel().result->text(), QStringLiteral("12"));
    QTest::mouseClick(m_form->button(QStringLiteral("Command1")), Qt::LeftButton);
    // Command1 leaves a single blank in a cleared box, not an empty string.
    QCOMPARE(m_form->panel().sideA->text(), QStringLiteral(" "));
    QVERIFY(about->isVisible());
}

void TestAboutWindow::closingTheMainWindowClosesIt()
{
    QPointer<AboutWindow> about = clickAvtor();
    QVERIFY(about);
    m_form->window.close();
    settle();
    // The About window has no parent, so Qt's ownership would not delete it along with the main
    // window. A null pointer shows that it was destroyed and not merely hidden.
    QVERIFY(about.isNull());
}

QTEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
