// SPDX-License-Identifier: GPL-3.0-or-later
// The real modal prompt as a user meets it: titled with the application title, the prompt
// text as it stands, an empty answer box, Russian buttons, the typed text or nothing back.
#include "app/application.h"
#include "platform/dialogs.h"
#include "platform/window/fixedwindowtitlebar.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What the open prompt showed when the step looked at it.
struct Seen {
    QString title;
    QString label;
    Qt::TextFormat labelFormat = Qt::AutoText;
    // Read before the step types anything, so a box that opens already filled would show.
    QString answerAtOpen;
    int maxLength = 0;
    QStringList buttons;
    Qt::WindowFlags flags;
    QSize minimumSize, maximumSize;
    QRect frame;
};

// Asks the prompt; once it is open, notes what it shows and lets the step answer it.
QString askWith(const QString &text, Seen &seen, const std::function<void(QInputDialog *)> &answer,
                QWidget *parent = nullptr)
{
    // The prompt blocks its caller, so the step is queued first and runs inside the prompt's own
    // event loop. Capturing seen by reference works because the caller's object outlives the
    // prompt; the answer is copied.
    QTimer::singleShot(0, qApp, [&seen, answer] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            QFAIL("no prompt open");
            return;
        }
        seen.title = dialog->windowTitle();
        const auto *label = dialog->findChild<QLabel *>();
        seen.label = label ? label->text() : QString();
        seen.labelFormat = label ? label->textFormat() : Qt::AutoText;
        const auto *edit = dialog->findChild<QLineEdit *>();
        // A missing box leaves a text that cannot pass for the empty answer the test expects.
        seen.answerAtOpen = edit ? edit->text() : u"(no answer box)"_s;
        seen.maxLength = edit ? edit->maxLength() : 0;
        for (const QPushButton *button : dialog->findChildren<QPushButton *>())
            seen.buttons << button->text();
        // The order in which children are found is not the order on screen. Sorting makes the list
        // comparable: the Latin "OK" comes before the Cyrillic "Отмена".
        seen.buttons.sort();
        // The prompt as it stays once its layout has settled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        seen.flags = dialog->windowFlags();
        seen.minimumSize = dialog->minimumSize();
        seen.maximumSize = dialog->maximumSize();
        seen.frame = dialog->frameGeometry();
        // Comes last because the step closes the prompt, and the readings above must be of an open
        // one.
        answer(dialog);
    });
    QtDialogs dialogs;
    return dialogs.prompt(parent, text);
}

} // namespace

// Opens the real dialogs that QtDialogs shows. Each one blocks the test that opens it, so the code
// that inspects and closes it runs from a timer started beforehand and leaves its findings in
// locals, which are checked once the dialog has returned. initTestCase() runs before the tests and
// sets up the title and the texts they compare with.
class TestDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void applicationNames();
    void prompt_data();
    void prompt();
    void fileDialogShowsItsColumnsWhole();
    void qtsRussianTextsAreBuiltIn();
    void promptWindow();
    void fixedDialogsTitleBar_data();
    void fixedDialogsTitleBar();
};

void TestDialogs::initTestCase()
{
    // The user's language is not Russian here: the Russian buttons must come all the same.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Comes after the locale is set, so a translation picked by the default locale would show up
    // as English buttons.
    setUpApplication(*qApp);
}

void TestDialogs::applicationNames()
{
    QCOMPARE(QCoreApplication::applicationName(), u"Tavrin"_s);
    QCOMPARE(QCoreApplication::organizationName(), u"Tavrin"_s);
    // Qt's own texts, as its dialogs and the entry boxes' context menus show them.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Отмена"_s);
    // A translation is found by its context and its exact source text, so the & of the shortcut
    // belongs to the key.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), u"В&ставить"_s);
}

void TestDialogs::prompt_data()
{
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("expected");

    QTest::newRow("typed and accepted") << u"введите сторону а"_s << u"2,5"_s << true << u"2,5"_s;
    QTest::newRow("blanks kept in the prompt") << u"  сторона   b "_s << u" 7 "_s << true << u" 7 "_s;
    QTest::newRow("markup shown as text") << u"<b>a</b> & b"_s << u"1"_s << true << u"1"_s;
    // QCOMPARE holds a null and an empty QString to be equal, so this row and the cancelled one
    // check for no text, not for which of the two comes back.
    QTest::newRow("nothing typed") << u"радиус"_s << QString() << true << QString();
    QTest::newRow("cancelled after typing") << u"высота h"_s << u"12"_s << false << QString();
    // Longer than the 32767 characters a QLineEdit takes by default, which would cut the answer
    // short.
    QTest::newRow("a very long answer") << u"сторона"_s << QString(40000, u'9') << true << QString(40000, u'9');
    // clang-format on
}

void TestDialogs::prompt()
{
    QFETCH(QString, text);
    QFETCH(QString, typed);
    QFETCH(bool, accept);
    QFETCH(QString, expected);

    Seen seen;
    const QString answer = askWith(text, seen, [typed, accept](QInputDialog *dialog) {
        auto *edit = dialog->findChild<QLineEdit *>();
        // Pasted in one go: typing 40000 keys one by one would take long.
        edit->insert(typed);
        auto *box = dialog->findChild<QDialogButtonBox *>();
        // The button is looked up by its standard role, so the click does not depend on the
        // caption, which is compared separately below.
        QTest::mouseClick(box->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel), Qt::LeftButton);
    });

    QCOMPARE(answer, expected);
    QCOMPARE(seen.title, u"Tavrin"_s);
    QCOMPARE(seen.label, text);
    // With automatic detection the label would render the row with <b> as bold text and still
    // return the same text(), so the format is checked as well.
    QCOMPARE(seen.labelFormat, Qt::PlainText);
    QCOMPARE(seen.answerAtOpen, QString());
    QVERIFY(seen.maxLength > 40000);
    QCOMPARE(seen.buttons, (QStringList{u"OK"_s, u"Отмена"_s}));
}

// Opens the file dialog on a folder made for the test, waits for its list to fill and measures
// every column against the widest text in it. All findings are gathered in one string, so a single
// failure reports each column that is too narrow.
void TestDialogs::fileDialogShowsItsColumnsWhole()
{
    // A folder of every kind the filters name, and a folder in it.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(u"рисунки"_s));
    const QStringList names{u"квадрат.bmp"_s, u"фото.jpg"_s,  u"фото.jpeg"_s, u"круг.png"_s,
                            u"ромб.gif"_s,    u"схема.wmf"_s, u"схема.emf"_s};
    for (const QString &name : names) {
        QFile file(QDir(folder.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A size above zero gives the size column a real text to fit.
        file.write(QByteArray(1500, 'x'));
    }
    const QStringList filters{u"Рисунки (*.bmp *.jpg *.jpeg *.png *.gif *.wmf *.emf)"_s, u"Все файлы (*)"_s};

    // Starts out as a failure and is cleared only once the list is found and filled, so a step
    // that never gets that far cannot pass.
    QString problem = u"no file dialog open"_s;
    QTimer::singleShot(0, qApp, [&problem, &folder, &names] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The view is found by the object name it has in Qt's own file dialog; a native dialog
        // would have no such child.
        auto *list = dialog->findChild<QTreeView *>(u"treeView"_s);
        auto *model = dialog->findChild<QFileSystemModel *>();
        // Each early way out after this point rejects the dialog, since openFile() does not return
        // while it is open.
        if (!list || !model) {
            problem = u"a file dialog without its list"_s;
            dialog->reject();
            return;
        }
        // The folder is read in the background; the dialog settles as it shows.
        const QModelIndex root = model->index(folder.path());
        // Seven files and one folder make eight rows. Every file ending appears in the first
        // filter, so no filter lowers the count.
        if (!QTest::qWaitFor([&] { return model->rowCount(root) == names.size() + 1; }, 10000)) {
            problem = u"the folder was not read"_s;
            dialog->reject();
            return;
        }
        // Gives the dialog time to fit its columns to the rows that have just arrived before they
        // are measured.
        QTest::qWait(200);
        problem.clear();
        QHeaderView *header = list->header();
        for (int column = 0; column < 4; ++column) {
            // The header's own title sets the least width, and each row's text can only raise it.
            int widest = header->sectionSizeHint(column);
            for (int row = 0; row < model->rowCount(root); ++row)
                widest = std::max(widest, list->sizeHintForIndex(model->index(row, column, root)).width());
            if (header->sectionSize(column) < widest)
                problem += u"column %1 is %2 px, its widest text needs %3; "_s.arg(column)
                               .arg(header->sectionSize(column))
                               .arg(widest);
        }
        // Columns that are each wide enough can still add up to more than the view, which would
        // push the last ones out of sight.
        if (header->length() > list->viewport()->width())
            problem += u"the columns take %1 px of %2"_s.arg(header->length()).arg(list->viewport()->width());
        if (!dialog->screen()->availableGeometry().contains(dialog->frameGeometry()))
            problem += u"the dialog goes past the screen"_s;
        // Lets openFile() return; a rejected dialog must give an empty path, as checked below.
        dialog->reject();
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.openFile(nullptr, folder.path(), filters), QString());
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestDialogs::qtsRussianTextsAreBuiltIn()
{
    // From the program's own resources, not from Qt's translations on the system, which a
    // package installed without its recommendations does not have.
    QTranslator builtIn;
    // This translator is never installed and is asked directly, so the answers cannot come from
    // those set up for the application.
    QVERIFY(builtIn.load(u":/translations/qtbase_ru.qm"_s));
    QCOMPARE(builtIn.translate("QPlatformTheme", "Cancel"), u"Отмена"_s);
    QCOMPARE(builtIn.translate("QFileDialog", "Look in:"), u"Перейти к:"_s);
}

void TestDialogs::promptWindow()
{
    QWidget main;
    main.setGeometry(300, 200, 640, 480);
    main.show();
    // The main window must be on screen before the prompt opens, because its frame is what the
    // prompt's position is compared with.
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    Seen seen;
    askWith(
        u"введите сторону а"_s, seen, [](QInputDialog *dialog) { dialog->reject(); }, &main);

    // A fixed-size question: it closes, and there is nothing to minimise, maximise or resize.
    QVERIFY(seen.flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMaximizeButtonHint));
    // A widget without a minimum reports 0 × 0, so this shows that a size was really set; the
    // equal maximum then fixes it.
    QVERIFY(!seen.minimumSize.isEmpty());
    QCOMPARE(seen.minimumSize, seen.maximumSize);
    // Where the platform lets a program place its windows, the prompt opens centred on the main window.
    const QPoint offset = seen.frame.center() - main.frameGeometry().center();
    // QRect::center() rounds to whole pixels, so each direction may be off by one.
    QVERIFY2(offset.manhattanLength() <= 2, qPrintable(u"%1, %2"_s.arg(offset.x()).arg(offset.y())));
}

// Where the title bar comes from: the platform's decision, or a test's that Qt would draw it.
enum class TitleBars { AsThePlatformSays, QtWouldDrawThem };
// How the dialog is closed.
enum class Closing { BarsCloseButton, Escape, Accept };

// The rows with an own bar replace the platform's decision, so that bar can be tested where the
// platform frames windows itself. Prompts closed by the bar's button or Esc must give nothing, and
// warnings have no answer at all.
void TestDialogs::fixedDialogsTitleBar_data()
{
    // clang-format off
    QTest::addColumn<bool>("warning");
    QTest::addColumn<TitleBars>("titleBars");
    QTest::addColumn<Closing>("closing");
    QTest::addColumn<QString>("expected");

    // The offscreen platform, like X11, frames its windows itself.
    QTest::newRow("prompt, platform's frame") << false << TitleBars::AsThePlatformSays << Closing::Accept << u"5"_s;
    QTest::newRow("prompt, own bar, accepted") << false << TitleBars::QtWouldDrawThem << Closing::Accept << u"5"_s;
    QTest::newRow("prompt, own bar, its close button") << false << TitleBars::QtWouldDrawThem << Closing::BarsCloseButton << QString();
    QTest::newRow("prompt, own bar, Esc") << false << TitleBars::QtWouldDrawThem << Closing::Escape << QString();
    QTest::newRow("warning, platform's frame") << true << TitleBars::AsThePlatformSays << Closing::Accept << QString();
    QTest::newRow("warning, own bar, its close button") << true << TitleBars::QtWouldDrawThem << Closing::BarsCloseButton << QString();
    QTest::newRow("warning, own bar, Esc") << true << TitleBars::QtWouldDrawThem << Closing::Escape << QString();
    // clang-format on
}

void TestDialogs::fixedDialogsTitleBar()
{
    QFETCH(bool, warning);
    QFETCH(TitleBars, titleBars);
    QFETCH(Closing, closing);
    QFETCH(QString, expected);
    const bool own = titleBars == TitleBars::QtWouldDrawThem;

    QWidget main;
    main.setGeometry(300, 200, 640, 480);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // Stays as it is if the step finds no dialog, which then fails the test.
    QString problem = u"no dialog open"_s;
    QStringList barButtons;
    QString barTitle;
    bool frameless = false;
    // Kept from closing an unanswered dialog for good.
    QTimer stuck;
    stuck.setSingleShot(true);
    QTimer::singleShot(0, &main, [&] {
        QDialog *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        problem.clear();
        // The dialog is the connection's context, so the connection ends with it and a late
        // timeout cannot reach a dialog that is gone.
        connect(&stuck, &QTimer::timeout, dialog, [&problem, dialog] {
            problem = u"still open"_s;
            dialog->done(QDialog::Rejected);
        });
        stuck.start(5000);
        // Delivers the pending layout requests first, so that the sizes and positions read below
        // are the settled ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        frameless = dialog->windowFlags().testFlag(Qt::FramelessWindowHint);
        const QList<FixedWindowTitleBar *> bars = dialog->findChildren<FixedWindowTitleBar *>();
        if (bars.size() != (own ? 1 : 0))
            problem += u"%1 title bars; "_s.arg(bars.size());
        if (dialog->minimumSize() != dialog->maximumSize())
            problem += u"not of a fixed size; "_s;
        // value(0) gives a null pointer for an empty list, which is the normal case with the
        // platform's frame.
        FixedWindowTitleBar *bar = bars.value(0);
        if (bar) {
            for (const QAbstractButton *button : bar->findChildren<QAbstractButton *>())
                barButtons << button->accessibleName();
            barTitle = bar->accessibleName();
            // The bar must start at the dialog's top left corner and span its whole width.
            if (bar->geometry() != QRect(0, 0, dialog->width(), FixedWindowTitleBar::Height))
                problem +=
                    u"the bar lies at %1,%2 %3×%4; "_s.arg(bar->x()).arg(bar->y()).arg(bar->width()).arg(bar->height());
        }
        // The dialog's contents keep below the bar, whole.
        for (const QWidget *child : dialog->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Only direct children are compared, because their geometry is in the dialog's own
            // coordinates; hidden ones take no room.
            if (child != bar && child->isVisible()
                && !QRect(0, own ? FixedWindowTitleBar::Height : 0, dialog->width(), dialog->height())
                        .contains(child->geometry()))
                problem += QLatin1String(child->metaObject()->className()) + u" outside the client area; "_s;
        }
        // Every prompt row gets the 5, so an empty answer after Esc or the close button shows that
        // typed text is dropped. A warning has no box and skips this.
        if (auto *edit = dialog->findChild<QLineEdit *>())
            edit->insert(u"5"_s);
        switch (closing) {
        case Closing::BarsCloseButton:
            if (bar)
                QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
            break;
        case Closing::Escape: QTest::keyClick(dialog, Qt::Key_Escape); break;
        // Return presses the dialog's default button, which accepts the prompt or dismisses the
        // warning.
        case Closing::Accept: QTest::keyClick(dialog, Qt::Key_Return); break;
        }
    });

    // The two choices have different types, so the lambda is wrapped in std::function to give the
    // conditional a common one.
    QtDialogs dialogs(own ? std::function<bool()>([] { return true; }) : &FixedWindowTitleBar::qtDrawsTitleBars);
    QString answer;
    if (warning)
        dialogs.warning(&main, u"неверное значение"_s);
    else
        answer = dialogs.prompt(&main, u"введите сторону а"_s);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // In the warning rows the answer is never assigned and is compared with the empty text
    // expected there.
    QCOMPARE(answer, expected);
    QCOMPARE(frameless, own);
    // Closing is the one button the bar may have, in keeping with a dialog of fixed size.
    QCOMPARE(barButtons, own ? QStringList{u"Закрыть"_s} : QStringList());
    QCOMPARE(barTitle, own ? u"Tavrin"_s : QString());
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
