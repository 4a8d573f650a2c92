// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/window/fixedwindowtitlebar.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Every modal question the program asks goes through here, so that tests can answer
// them from a script and pin the exact sequence of prompts.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // The modal input prompt: the typed text, or empty text on cancel.
    virtual QString prompt(QWidget *parent, const QString &text) = 0;

    // The modal file-open dialog: the chosen file, or empty text on cancel.
    virtual QString openFile(QWidget *parent, const QString &startPath, const QStringList &filters) = 0;

    // A modal warning box titled with the application title.
    virtual void warning(QWidget *parent, const QString &text) = 0;
};

// The real dialogs, built on Qt's own.
class QtDialogs final : public Dialogs
{
public:
    // Whether the fixed-size prompts get a title bar of their own, asked as each one opens:
    // where Qt would draw one with buttons they must not have, unless a test says otherwise.
    explicit QtDialogs(std::function<bool()> ownTitleBars = &FixedWindowTitleBar::qtDrawsTitleBars);

    QString prompt(QWidget *parent, const QString &text) override;
    QString openFile(QWidget *parent, const QString &startPath, const QStringList &filters) override;
    void warning(QWidget *parent, const QString &text) override;

private:
    std::function<bool()> m_ownTitleBars;
};
