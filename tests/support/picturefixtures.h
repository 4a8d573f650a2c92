// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// Picture files the tests write for themselves.
namespace picturefixtures {

// width × height in four quadrants: top left red, top right green, bottom left blue,
// bottom right yellow, each a flat colour that survives JPEG compression.
QImage quadrants(int width, int height);

// The same quadrants as a 16-bit metafile whose logical units are pixels.
QByteArray quadrantsMetafile(int width, int height);
// Those quadrants' metafile cut inside its last rectangle: the top ones and the bottom
// left one are drawn, the bottom right one is not.
QByteArray quadrantsMetafileCutShort(int width, int height);
// A 1024 × 1024 metafile that paints itself in the quadrants' red far more often than a picture may, then
// white: the player stops while it is red.
QByteArray overworkedMetafile();

// The image saved in the given Qt format ("BMP", "PNG", "JPG") into fileName; false on failure.
bool save(const QImage &image, const QString &fileName, const char *format);

// A GIF of the image, which must use at most four colours; Qt writes no GIF of its own.
QByteArray gif(const QImage &image);

// A bitmap header that announces width × height true-colour pixels and holds none.
QByteArray bitmapHeader(int width, int height);

// The image as a 24-bit bitmap whose rows run from the top (its height negative).
QByteArray topDownBitmap(const QImage &image);

bool writeFile(const QString &fileName, const QByteArray &bytes);

// Whether two colours differ by at most tolerance in every channel.
bool near(QColor a, QColor b, int tolerance);

// Where two pictures first differ by more than tolerance in a channel, or in size, for a
// failure's message; empty where they are alike.
QString firstDifference(const QImage &ours, const QImage &theirs, int tolerance = 0);

} // namespace picturefixtures
