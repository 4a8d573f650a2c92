// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// File names as the system keeps them: bytes, which need not be UTF-8 (a name written on a
// system set to an 8-bit Cyrillic encoding is not). Such a name travels in a QString with
// every byte that is not part of valid UTF-8 kept as a lone surrogate, U+DC80 to U+DCFF, so
// that the file is opened by exactly the bytes it has.
class LocalFileName
{
public:
    static QString fromBytes(QByteArrayView bytes);
    static QByteArray toBytes(const QString &name);

    // A name as Qt's own file dialog gives it, where every byte it could not decode became
    // U+FFFD: the name of the file it stands for, found among the entries of each folder on
    // the way, when exactly one entry fits; otherwise the name as it is.
    static QString fromDialog(const QString &name);

    // The name for the user to read: decoded in the system's 8-bit encoding when that is not
    // UTF-8, with U+FFFD for what still does not decode.
    static QString shown(const QString &name);
};
