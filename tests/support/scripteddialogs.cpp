// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/scripteddialogs.h"

// Plays a script of expected questions: the expect calls queue steps, and prompt() and openFile()
// each take the next one, compare it with what was asked and return its answer. Mismatches are
// collected instead of stopping the run, so problems() is to be read once the questions are over.
ScriptedDialogs &ScriptedDialogs::expectPrompt(const QString &text, const QString &answer)
{
    m_script.append({false, text, answer});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectOpenFile(const QString &answer)
{
    m_script.append({true, QString(), answer});
    return *this;
}

QString ScriptedDialogs::prompt(QWidget *, const QString &text)
{
    m_asked.append(text);
    if (m_script.isEmpty()) {
        m_problems.append(QStringLiteral("unexpected prompt \"%1\"").arg(text));
        return QString();
    }
    // The step is used up even when it does not match, so one wrong question costs one step and
    // its answer is still given.
    const Step step = m_script.takeFirst();
    if (step.openFile)
        m_problems.append(QStringLiteral("prompt \"%1\" where the file dialog was expected").arg(text));
    else if (step.expected != text)
        m_problems.append(QStringLiteral("prompt \"%1\" where \"%2\" was expected").arg(text, step.expected));
    return step.answer;
}

QString ScriptedDialogs::openFile(QWidget *, const QString &startPath, const QStringList &filters)
{
    m_lastStartPath = startPath;
    m_lastFilters = filters;
    if (m_script.isEmpty()) {
        m_problems.append(QStringLiteral("unexpected file dialog"));
        return QString();
    }
    const Step step = m_script.takeFirst();
    if (!step.openFile)
        m_problems.append(QStringLiteral("file dialog where prompt \"%1\" was expected").arg(step.expected));
    return step.answer;
}

void ScriptedDialogs::warning(QWidget *, const QString &text)
{
    m_warnings.append(text);
}

QString ScriptedDialogs::problems() const
{
    // Works on a copy, so asking twice does not list the steps left over twice.
    QStringList all = m_problems;
    for (const Step &step : m_script)
        all.append(step.openFile ? QStringLiteral("the file dialog was never opened")
                                 : QStringLiteral("prompt \"%1\" was never asked").arg(step.expected));
    return all.join(QLatin1Char('\n'));
}

void ScriptedDialogs::clear()
{
    m_script.clear();
    m_asked.clear();
    m_warnings.clear();
    m_problems.clear();
    m_lastStartPath.clear();
    m_lastFilters.clear();
}
