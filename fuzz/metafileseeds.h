// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// Small metafiles of every record family, written by our own writers, to start the
// metafile targets where the player does its work rather than at the header.
namespace metafileseeds {

QList<QByteArray> wmf();
QList<QByteArray> emf();

} // namespace metafileseeds
