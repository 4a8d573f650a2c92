// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "platform/settingsstore.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/shapemarker.h"
#include "tests/support/formdriver.h"
#include "tests/support/scripteddialogs.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

// Checks that the button Command1 and the menu action OS both blank the form's text fields and
// hide the marker, and leave the working values, drawings and settings as they were. Each test
// brings a fresh form into a known state, gives the command through run and reads the result back
// from the widgets or from panel.values. Command names come from data rows, so both ways in pass
// the same checks. The list of names below drives the filling and the reading alike, so a field
// missing from it is not checked.
const char *const AllFields[] = {"txtSt1", "txtSt2", "txtSt3", "Text1", "Text2", "txtRes", "Label5"};

// The fields are of two widget types, so each is tried in turn. A field that is missing or of
// another type gives a text that is not a blank, so the check for blanks fails and shows its name.
QString fieldText(MainWindow &window, const char *name)
{
    QWidget *field = window.findChild<QWidget *>(QString::fromLatin1(name));
    if (auto *box = qobject_cast<QLineEdit *>(field))
        return box->text();
    if (auto *label = qobject_cast<QLabel *>(field))
        return label->text();
    return QStringLiteral("<no field %1>").arg(QString::fromLatin1(name));
}

// Gives each field a text of its own, from "1,5" in txtSt1 to "7,5" in Label5, so none is blank
// before the command runs. The comma is the Russian decimal sign.
void fillFields(MainWindow &window)
{
    int n = 1;
    for (const char *name : AllFields) {
        QWidget *field = window.findChild<QWidget *>(QString::fromLatin1(name));
        const QString text = QString::number(n++) + QStringLiteral(",5");
        if (auto *box = qobject_cast<QLineEdit *>(field))
            box->setText(text);
        else if (auto *label = qobject_cast<QLabel *>(field))
            label->setText(text);
    }
}

} // namespace

class TestClearCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void blanksEveryFieldAndHidesTheMarker_data();
    void blanksEveryFieldAndHidesTheMarker();
    void leavesValuesDrawingsAndSettingsAlone_data();
    void leavesValuesDrawingsAndSettingsAlone();
    void twiceIsOnce_data();
    void twiceIsOnce();
    void calculatorReadsClearedBoxesAsZero_data();
    void calculatorReadsClearedBoxesAsZero();

private:
    void run(const QString &command);

    std::unique_ptr<FormDriver> m_form;
};

void TestClearCommands::init()
{
    QLocale::setDefault(QLocale(QLocale::Russian));
    m_form = std::make_unique<FormDriver>();
}

void TestClearCommands::cleanup()
{
    QCOMPARE(m_form->dialogs.problems(), QString());
    m_form.reset();
}

// As the user does it: a click on the button, a click on the menu command.
void TestClearCommands::run(const QString &command)
{
    if (command == QLatin1String("Command1")) {
        auto *button = m_form->window.findChild<QPushButton *>(command);
        // A failed check here returns from run alone. The test is marked as failed, but its
        // remaining lines still run.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        QAction *action = m_form->window.menuBar()->findChild<QAction *>(command);
        QVERIFY(action);
        action->trigger();
    }
}

void TestClearCommands::blanksEveryFieldAndHidesTheMarker_data()
{
    // clang-format off
    QTest::addColumn<QString>("command");
    QTest::newRow("button очистить") << "Command1";
    QTest::newRow("menu очистка") << "OS";
    // clang-format on
}

void TestClearCommands::blanksEveryFieldAndHidesTheMarker()
{
    QFETCH(QString, command);
    fillFields(m_form->window);
    // Shown first, since a marker that was hidden all along would pass the check at the end.
    m_form->window.panel().marker->show();

    run(command);

    // A cleared field holds exactly one blank; an empty string would fail here.
    for (const char *name : AllFields)
        QCOMPARE(fieldText(m_form->window, name), QStringLiteral(" "));
    // isHidden looks at the marker's own state. isVisible would also be false just because its
    // window was not on screen.
    QVERIFY(m_form->window.panel().marker->isHidden());
}

// Takes over the rows of the test above, so both tests run for the same commands.
void TestClearCommands::leavesValuesDrawingsAndSettingsAlone_data()
{
    // clang-format off
    blanksEveryFieldAndHidesTheMarker_data();
    // clang-format on
}

void TestClearCommands::leavesValuesDrawingsAndSettingsAlone()
{
    QFETCH(QString, command);
    Panel &panel = m_form->window.panel();
    // The values differ from one another and from 0, so a member that was reset or mixed up with
    // another shows.
    panel.values = {1.5f, 2.5f, 3.5f, 0.25f, 30.0f, 15.0f, 7.125f, 3.75f};
    auto *option = m_form->window.findChild<QRadioButton *>(QStringLiteral("Option3"));
    option->setChecked(true);
    panel.marker->setKind(ShapeMarker::Kind::Oval);
    panel.marker->setFillStyle(ShapeMarker::FillStyle::Cross);
    panel.marker->show();
    panel.canvas->drawLine(QPointF(840, 4680), QPointF(2640, 4680), Qt::red);
    // QImage copies on write, so painting on the canvas later would not change this snapshot.
    const QImage marks = panel.canvas->marks();
    // Two null images are equal, so without a real mark the comparison after the command would
    // prove nothing.
    QVERIFY(!marks.isNull());
    m_form->window.setWindowTitle(QStringLiteral("Квадраты"));

    run(command);

    QCOMPARE(panel.values.a, 1.5f);
    QCOMPARE(panel.values.b, 2.5f);
    QCOMPARE(panel.values.h, 3.5f);
    QCOMPARE(panel.values.x, 0.25f);
    QCOMPARE(panel.values.degrees, 30.0f);
    QCOMPARE(panel.values.minutes, 15.0f);
    QCOMPARE(panel.values.S, 7.125f);
    QCOMPARE(panel.values.p, 3.75f);
    QVERIFY(panel.canvas->marks() == marks);
    QVERIFY(option->isChecked());
    QCOMPARE(panel.marker->kind(), ShapeMarker::Kind::Oval);
    QCOMPARE(panel.marker->fillStyle(), ShapeMarker::FillStyle::Cross);
    QCOMPARE(m_form->window.windowTitle(), QStringLiteral("Квадраты"));
}

void TestClearCommands::twiceIsOnce_data()
{
    // clang-format off
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("button twice") << "Command1" << "Command1";
    QTest::newRow("menu twice") << "OS" << "OS";
    QTest::newRow("button, then menu") << "Command1" << "OS";
    // clang-format on
}

void TestClearCommands::twiceIsOnce()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    fillFields(m_form->window);
    run(first);
    // The state after the first command is the yardstick, so this test asks only whether the
    // second one changes anything. That the fields are blank is checked elsewhere.
    QStringList once;
    for (const char *name : AllFields)
        once << fieldText(m_form->window, name);

    run(second);

    QStringList twice;
    for (const char *name : AllFields)
        twice << fieldText(m_form->window, name);
    QCOMPARE(twice, once);
    QVERIFY(m_form->window.panel().marker->isHidden());
}

void TestClearCommands::calculatorReadsClearedBoxesAsZero_data()
{
    // clang-format off
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("calculator");
    QTest::addColumn<QString>("prompt"); // answered with a cancel, unless empty
    // Two commands with six calculators each give twelve rows. Option6 alone has a prompt, because
    // it asks for a third side; the blank at the end belongs to the prompt's text.
    for (const char *command : {"Command1", "OS"}) {
        const auto row = [command](const char *calculator, const char *prompt = "") {
            QTest::addRow("%s, then %s", command, calculator)
                << QString::fromLatin1(command) << QString::fromLatin1(calculator) << QString::fromUtf8(prompt);
        };
        row("Option1");
        row("Option2");
        row("Option3");
        row("Option5");
        row("Option6", "введите третью сторону треугольника ");
        row("Option8");
    }
    // clang-format on
}

void TestClearCommands::calculatorReadsClearedBoxesAsZero()
{
    QFETCH(QString, command);
    QFETCH(QString, calculator);
    QFETCH(QString, prompt);
    Panel &panel = m_form->window.panel();
    // Measures that are not 0 go in first, so a 0 read later has to come from the clearing and not
    // from a box that was empty anyway.
    const QStringList measures = {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("30"),
                                  QStringLiteral("15")};
    const QList<QLineEdit *> boxes = {panel.sideA, panel.sideB, panel.height, panel.angleDegrees, panel.angleMinutes};
    for (qsizetype i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(measures[i]);
    run(command);
    // Has to be scripted before the click, because the calculator asks while it is handling it.
    // The null answer cancels the prompt.
    if (!prompt.isEmpty())
        m_form->dialogs.expectPrompt(prompt, QString());

    auto *option = m_form->window.findChild<QRadioButton *>(calculator);
    QVERIFY(option);
    QTest::mouseClick(option, Qt::LeftButton);

    // Whatever the calculator read came from a cleared box; the rest were 0 from the start.
    const WorkingValues &v = panel.values;
    // A box holding one blank has to be read as 0. x and p are left out of the comparison.
    QCOMPARE((QList<float>{v.a, v.b, v.h, v.degrees, v.minutes, v.S}), (QList<float>{0, 0, 0, 0, 0, 0}));
    // The clearing left a blank in the result, so "0" shows that the calculator ran and wrote its
    // answer.
    QCOMPARE(panel.result->text(), QStringLiteral("0"));
}

QTEST_MAIN(TestClearCommands)
#include "tst_clearcommands.moc"
