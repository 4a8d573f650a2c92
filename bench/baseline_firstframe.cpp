// SPDX-License-Identifier: GPL-3.0-or-later
// What a plain Qt window with the main window's controls costs: a QMainWindow with as many
// labels, line edits, radio buttons and push buttons, a widget where the shape marker sits,
// and a menu bar of one drop-down menu with eight items and three commands. Nothing else:
// no translation, no fonts or colours of its own. Ended at its first paint, like
// tavrin_firstframe.
#include "firstpaintquit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zemrik"));
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);

    for (int i = 0; i < 6; ++i) {
        new QLabel(QStringLiteral("подпись %1").arg(i + 1), client);
        new QLineEdit(QStringLiteral("0"), client);
    }
    for (int i = 0; i < 8; ++i)
        new QRadioButton(QStringLiteral("вариант %1").arg(i + 1), client);
    for (int i = 0; i < 3; ++i)
        new QPushButton(QStringLiteral("кнопка %1").arg(i + 1), client);
    new QWidget(client);

    // Each kind in a column of its own, each control 40 pixels below the one before.
    int labelTop = 8, editTop = 0, radioTop = 8, buttonLeft = 440;
    for (QWidget *control : client->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel *>(control)) {
            control->setGeometry(16, labelTop, 130, 33);
            labelTop += 40;
        } else if (qobject_cast<QLineEdit *>(control)) {
            control->setGeometry(176, editTop, 57, 41);
            editTop += 40;
        } else if (qobject_cast<QRadioButton *>(control)) {
            control->setGeometry(288, radioTop, 185, 41);
            radioTop += 48;
        } else if (qobject_cast<QPushButton *>(control)) {
            control->setGeometry(buttonLeft, 528, 81, 41);
            buttonLeft += 110;
        } else {
            control->setGeometry(640, 0, 121, 113);
        }
    }

    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("действия"));
    for (int i = 0; i < 8; ++i)
        menu->addAction(QStringLiteral("пункт %1").arg(i + 1));
    for (int i = 0; i < 3; ++i)
        window.menuBar()->addAction(QStringLiteral("команда %1").arg(i + 1));

    window.setGeometry(96, 84 - window.menuBar()->sizeHint().height(), 842,
                       584 + window.menuBar()->sizeHint().height());
    // --stay: the window stays until it is closed, for a look at what the process has mapped.
    if (!QCoreApplication::arguments().contains(QStringLiteral("--stay")))
        new FirstPaintQuit(&window);
    window.show();
    return application.exec();
}
