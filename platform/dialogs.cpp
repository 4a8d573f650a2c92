// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include "localfilename.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <limits>

QString QtDialogs::prompt(QWidget *parent, const QString &text)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::applicationName());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(text);
    // The prompt's text is shown as it stands, every blank kept, never as markup.
    if (auto *label = dialog.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // A pasted answer is taken whole, however long.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

QString QtDialogs::openFile(QWidget *parent, const QString &startPath, const QStringList &filters)
{
    // The dialog decodes names as UTF-8 and loses the bytes of any other: the file is found by them again.
    return LocalFileName::fromDialog(
        QFileDialog::getOpenFileName(parent, QString(), startPath, filters.join(QStringLiteral(";;"))));
}

void QtDialogs::warning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
