// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/dialogs.h"
#include "platform/settingsstore.h"

#include <QByteArray>
#include <QList>

// Answers every prompt from the fuzz data and cancels every file dialog; it never objects to
// a question it did not expect, since the fuzzer decides which controls are clicked.
class FuzzDialogs final : public Dialogs
{
public:
    void setAnswers(const QList<QByteArray> &answers) { m_answers = answers; }

    QString prompt(QWidget *, const QString &) override
    {
        return m_answers.isEmpty() ? QString() : QString::fromUtf8(m_answers.takeFirst());
    }
    QString openFile(QWidget *, const QString &, const QStringList &) override { return QString(); }
    void warning(QWidget *, const QString &) override {}

private:
    QList<QByteArray> m_answers;
};

// Nothing reaches the user's real settings.
class NoSettings final : public SettingsStore
{
public:
    bool write(const QString &, const QString &, const QString &, const QString &) override { return true; }
};
