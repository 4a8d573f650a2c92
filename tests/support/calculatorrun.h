// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tests/support/formdriver.h"

#include <QTest>

// A calculator's run as the figures' tests table it, written once for all of them.

// The columns: the control, the boxes before it, the prompts it must ask and their
// answers, the boxes after it and the formula caption it shows. The boxes are txtSt1,
// txtSt2, txtSt3, Text1, Text2 and txtRes.
inline void addCalculatorRunColumns()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("caption");
}

// Runs the control as FormDriver::runScripted does, then checks the boxes and the caption.
// The caller stops when QTest::currentTestFailed().
inline void checkCalculatorRun(FormDriver &form, const QString &control, const QStringList &before,
                               const QStringList &prompts, const QStringList &answers, const QStringList &after,
                               const QString &caption)
{
    form.runScripted(control, before, prompts, answers);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(form.boxTexts(), after);
    QCOMPARE(form.caption(), caption);
}

// The same for the current row of a table with the columns above.
inline void checkCalculatorRun(FormDriver &form)
{
    QFETCH(QString, control);
    QFETCH(QStringList, before);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, after);
    QFETCH(QString, caption);
    checkCalculatorRun(form, control, before, prompts, answers, after, caption);
}
