// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// The picture formats a pupil may pick for the window's background, in one table: the
// loader accepts what it names, the file dialog filters by it, and a file of any other
// kind is refused in words that name every one of them.
struct PictureFormat {
    QStringView name;            // as a message names it
    QByteArrayView readerFormat; // Qt's image reader for it; empty where our own player reads it
    QStringView patterns;        // the file names the dialog lists for it
    QStringView group;           // the dialog's filter of its kind; empty: only among every picture
};

std::span<const PictureFormat> shownPictureFormats();

// Whether Qt's image reader format is one of those shown.
bool isShownReaderFormat(QByteArrayView readerFormat);

// "это не рисунок BMP, JPEG, …, WMF или EMF"
QString notAPictureReason();

// Every picture first, then each group of formats in the table's order, then every file.
QStringList pictureFileFilters();
