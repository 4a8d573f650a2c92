// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

// The dialogs' twin for tests: it answers from a script and notes every question it was
// not told to expect, so a test pins the exact sequence of prompts. Warnings are recorded.
class ScriptedDialogs final : public Dialogs
{
public:
    // The next question is this prompt text, answered with this text (empty: cancelled).
    ScriptedDialogs &expectPrompt(const QString &text, const QString &answer);
    // The next question is the file-open dialog, answered with this path (empty: cancelled).
    ScriptedDialogs &expectOpenFile(const QString &answer);

    QString prompt(QWidget *parent, const QString &text) override;
    QString openFile(QWidget *parent, const QString &startPath, const QStringList &filters) override;
    void warning(QWidget *parent, const QString &text) override;

    // Empty when every question came as scripted and every scripted one was asked.
    QString problems() const;
    // The prompt texts actually asked, in order.
    const QStringList &askedPrompts() const { return m_asked; }
    const QStringList &warnings() const { return m_warnings; }
    // What the last file-open dialog was given.
    const QString &lastStartPath() const { return m_lastStartPath; }
    const QStringList &lastFilters() const { return m_lastFilters; }
    void clear();

private:
    struct Step {
        bool openFile;
        QString expected;
        QString answer;
    };
    QList<Step> m_script;
    QStringList m_asked;
    QStringList m_warnings;
    QStringList m_problems;
    QString m_lastStartPath;
    QStringList m_lastFilters;
};
