// SPDX-License-Identifier: GPL-3.0-or-later
// The window's look, written out as pictures to compare before and after a change that must
// not alter a pixel: the window as it starts, then after each calculator, run from its option
// button and from its menu item, each prompt answered with the next of a fixed list of numbers,
// and after the sketches button; then the drop-down menu, the window about the author and the
// real prompt dialog.
//
//   lookshots FOLDER     writes FOLDER/NN-name.png, the whole window with its menu bar
#include "app/application.h"
#include "app/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/settingsstore.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Every prompt gets the next number of the list, round and round; nothing else is asked.
class AnsweringDialogs final : public Dialogs
{
public:
    QString prompt(QWidget *, const QString &) override
    {
        static const char *const answers[] = {"3", "4", "5", "30", "2"};
        return QString::fromLatin1(answers[m_next++ % std::size(answers)]);
    }
    QString openFile(QWidget *, const QString &, const QStringList &) override { return {}; }
    void warning(QWidget *, const QString &) override {}

private:
    std::size_t m_next = 0;
};

class KeepingNothing final : public SettingsStore
{
public:
    bool write(const QString &, const QString &, const QString &, const QString &) override { return true; }
};

// Runs the event loop for a while, so that everything the last step asked for is painted.
void settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, milliseconds);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: lookshots FOLDER\n");
        return 2;
    }
    setUpApplication(application);
    // A blinking caret would show in some pictures and not in others: it stays shown.
    QApplication::setCursorFlashTime(0);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());

    AnsweringDialogs dialogs;
    KeepingNothing settings;
    MainWindow window(dialogs, settings);
    window.show();
    for (int i = 0; i < 100 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        settle(50);
    if (!window.windowHandle()->isExposed())
        return 1;

    int shot = 0;
    const auto save = [&](const QString &name) {
        settle(50);
        const QString path =
            folder.filePath(QStringLiteral("%1-%2.png").arg(shot++, 2, 10, QLatin1Char('0')).arg(name));
        return window.grab().toImage().save(path);
    };
    bool ok = save(QStringLiteral("start"));

    const auto fillBoxes = [&] {
        const char *const values[] = {"3", "4", "5", "30", "15"};
        const char *const boxes[] = {"txtSt1", "txtSt2", "txtSt3", "Text1", "Text2"};
        for (std::size_t i = 0; i < std::size(boxes); ++i)
            window.findChild<QLineEdit *>(QString::fromLatin1(boxes[i]))->setText(QString::fromLatin1(values[i]));
    };
    for (int i = 1; i <= 8; ++i) {
        const QString name = QStringLiteral("Option%1").arg(i);
        fillBoxes();
        window.findChild<QRadioButton *>(name)->click();
        ok = save(name) && ok;
    }
    for (const char *item : {"PR1", "PR2", "TR1", "RB", "TR2", "PL", "KR", "PR8"}) {
        const QString name = QString::fromLatin1(item);
        fillBoxes();
        window.menuBar()->findChild<QAction *>(name)->trigger();
        ok = save(name) && ok;
    }
    // The sketches button draws all three sketches in their own colours and shows the marker
    // solid; the trapezoid's top edge then turns near-black again.
    window.findChild<QPushButton *>(QStringLiteral("cmdRes"))->click();
    ok = save(QStringLiteral("cmdRes")) && ok;
    fillBoxes();
    window.findChild<QRadioButton *>(QStringLiteral("Option3"))->click();
    ok = save(QStringLiteral("cmdRes-Option3")) && ok;
    window.findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    ok = save(QStringLiteral("cleared")) && ok;

    // A window of its own: the one top-level window shown besides the main window.
    const auto saveWindow = [&](QWidget *shown, const QString &name) {
        const QString path =
            folder.filePath(QStringLiteral("%1-%2.png").arg(shot++, 2, 10, QLatin1Char('0')).arg(name));
        return shown && shown->grab().toImage().save(path);
    };
    auto *dropDown = window.menuBar()->findChild<QMenu *>(QStringLiteral("Dei"));
    dropDown->popup(window.mapToGlobal(QPoint(0, 0)));
    settle(200);
    ok = saveWindow(dropDown, QStringLiteral("menu")) && ok;
    dropDown->close();
    window.menuBar()->findChild<QAction *>(QStringLiteral("avtor"))->trigger();
    settle(200);
    QWidget *about = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != &window && top->isVisible() && !qobject_cast<QMenu *>(top))
            about = top;
    }
    ok = saveWindow(about, QStringLiteral("about")) && ok;
    if (about)
        about->close();
    // The prompt is modal: it is pictured and closed from the event loop it runs.
    QTimer::singleShot(300, &window, [&] {
        QWidget *prompt = QApplication::activeModalWidget();
        ok = saveWindow(prompt, QStringLiteral("prompt")) && ok;
        if (prompt)
            prompt->close();
    });
    QtDialogs().prompt(&window, QStringLiteral("введите радиус r "));
    return ok ? 0 : 1;
}
