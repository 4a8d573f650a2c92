// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>

#include <limits>

QString QtDialogs::prompt(QWidget *parent, const QString &text)
{
    // A fixed-size question: a title and a close button, nothing to minimise or maximise.
    QInputDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(QCoreApplication::applicationName());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(text);
    // The prompt's text is shown as it stands, every blank kept, never as markup.
    if (auto *label = dialog.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    // A pasted answer is taken whole, however long.
    if (auto *edit = dialog.findChild<QLineEdit *>())
        edit->setMaxLength(std::numeric_limits<int>::max());
    // QInputDialog builds its layout when it is first measured, free to grow in width; from
    // then on the layout holds the prompt at its natural size.
    dialog.adjustSize();
    if (QLayout *layout = dialog.layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.textValue();
}

QString QtDialogs::openFile(QWidget *parent, const QString &startPath, const QStringList &filters)
{
    return QFileDialog::getOpenFileName(parent, QString(), startPath, filters.join(QStringLiteral(";;")));
}

void QtDialogs::warning(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
