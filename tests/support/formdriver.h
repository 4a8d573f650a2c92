// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/mainwindow.h"
#include "platform/settingsstore.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/shapemarker.h"
#include "tests/support/scripteddialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

// A list of texts written as UTF-8 literals.
inline QStringList list(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *text : texts)
        result.append(QString::fromUtf8(text));
    return result;
}

// The marker's settings in words: "shown square, cross, fill #ff0000, back #ffffff".
inline QString describeMarker(const ShapeMarker &marker)
{
    static const char *const kinds[] = {"rectangle", "square", "oval"};
    static const char *const styles[] = {"solid",           "transparent",       "horizontal", "vertical",
                                         "upward diagonal", "downward diagonal", "cross",      "diagonal cross"};
    return QStringLiteral("%1 %2, %3, fill %4, back %5")
        .arg(QLatin1String(marker.isVisibleTo(marker.parentWidget()) ? "shown" : "hidden"),
             QLatin1String(kinds[int(marker.kind())]), QLatin1String(styles[int(marker.fillStyle())]),
             marker.fillColour().name(), marker.backColour().name());
}

// A settings store that keeps nothing.
class DiscardingSettingsStore final : public SettingsStore
{
public:
    bool write(const QString &, const QString &, const QString &, const QString &) override { return true; }
};

// The real main window, shown on the test's platform, with scripted dialogs: set the
// boxes, script the prompts, run a control by its name, read what the window shows.
class FormDriver
{
public:
    FormDriver()
    {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("FormDriver: the window was not exposed");
    }

    Panel &panel() { return window.panel(); }
    const WorkingValues &values() { return window.panel().values; }

    // Side a, side b, the height, the angle's degrees and minutes, then the result.
    QList<QLineEdit *> boxes()
    {
        const Panel &p = window.panel();
        return {p.sideA, p.sideB, p.height, p.angleDegrees, p.angleMinutes, p.result};
    }
    void setBoxes(const QStringList &texts)
    {
        const QList<QLineEdit *> all = boxes();
        for (qsizetype i = 0; i < texts.size() && i < all.size(); ++i)
            all[i]->setText(texts[i]);
    }
    QStringList boxTexts()
    {
        QStringList texts;
        for (QLineEdit *box : boxes())
            texts.append(box->text());
        return texts;
    }
    QString caption() { return window.panel().formula->text(); }

    void script(const QStringList &prompts, const QStringList &answers)
    {
        for (qsizetype i = 0; i < prompts.size(); ++i)
            dialogs.expectPrompt(prompts[i], answers.value(i));
    }

    QAbstractButton *button(const QString &name) { return window.centralWidget()->findChild<QAbstractButton *>(name); }
    QAction *menuItem(const QString &name) { return window.menuBar()->findChild<QAction *>(name); }

    // Fills the boxes, scripts the prompts with their answers and runs the control, then
    // checks that the control exists, that the dialogs saw nothing amiss and that exactly
    // these prompts were asked, in order. The caller stops when QTest::currentTestFailed().
    void runScripted(const QString &control, const QStringList &before, const QStringList &prompts,
                     const QStringList &answers)
    {
        setBoxes(before);
        script(prompts, answers);
        QVERIFY2(run(control), qPrintable(control));
        QCOMPARE(dialogs.problems(), QString());
        QCOMPARE(dialogs.askedPrompts(), prompts);
    }

    // Clicks a button, or triggers a menu item, of this name.
    bool run(const QString &control)
    {
        if (QAbstractButton *b = button(control)) {
            b->click();
            return true;
        }
        if (QAction *item = menuItem(control)) {
            item->trigger();
            return true;
        }
        return false;
    }

    // The window as it shows now, in device-independent pixels of the client area.
    QImage clientImage() { return window.panel().canvas->grab().toImage(); }

    ScriptedDialogs dialogs;
    DiscardingSettingsStore settings;
    MainWindow window{dialogs, settings};
};
