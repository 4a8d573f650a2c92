// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/clearcommands.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>

namespace {

// One blank, not empty text: a calculator reads it as 0 all the same.
const QString Blank = QStringLiteral(" ");

// Both arrays name the same seven controls and differ only in Label5, fifth for the button and
// last for the menu. The strings must match the controls' object names.
constexpr const char *ButtonFields[] = {"txtSt1", "txtSt2", "txtSt3", "txtRes", "Label5", "Text1", "Text2"};
constexpr const char *MenuFields[] = {"txtSt1", "txtSt2", "txtSt3", "txtRes", "Text1", "Text2", "Label5"};

constexpr const char *Marker = "Shape1";

} // namespace

std::span<const char *const> clearedFields(ClearCommand command)
{
    switch (command) {
    case ClearCommand::Button: return ButtonFields;
    case ClearCommand::Menu: return MenuFields;
    }
    // A value outside the enumeration gets an empty span: no field is blanked, but runClearCommand
    // still hides the marker.
    return {};
}

void runClearCommand(ClearCommand command, QWidget *window)
{
    for (const char *name : clearedFields(command)) {
        QWidget *field = window->findChild<QWidget *>(QString::fromLatin1(name));
        // qobject_cast turns null into null, so a name not found and a control of another type
        // both reach the warning, and the loop goes on.
        if (auto *box = qobject_cast<QLineEdit *>(field))
            box->setText(Blank);
        else if (auto *label = qobject_cast<QLabel *>(field))
            label->setText(Blank);
        else
            qWarning("runClearCommand: no entry box or label named %s", name);
    }
    if (QWidget *marker = window->findChild<QWidget *>(QString::fromLatin1(Marker)))
        marker->setVisible(false);
    else
        qWarning("runClearCommand: no marker named %s", Marker);
}
