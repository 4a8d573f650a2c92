// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Thrown when a value does not fit a single, or is not a number at all. It stops the
// calculator at that step; the handler that ran it tells the user why.
class ArithmeticFailure
{
public:
    explicit ArithmeticFailure(QString message)
        : m_message(std::move(message))
    {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};
