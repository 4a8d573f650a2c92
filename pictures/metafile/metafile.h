// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QString>

// Windows metafile pictures (WMF and EMF), drawn by our own player onto QPainter.
// Every input is treated as possibly damaged: nothing a file holds can make it read
// outside its bytes, loop for long or ask for an unbounded picture.
namespace metafile {

enum class Format { None, Wmf, Emf };

// Which kind of metafile the bytes are, by their content alone.
Format detect(QByteArrayView data);

struct Picture {
    QImage image;  // null when the file could not be shown
    QString error; // then: why, in Russian, for the user
    // Beside an image: why it holds only part of the picture, in Russian for the user;
    // empty when the metafile, and every metafile drawn inside it, played to its end.
    QString notice = {};
};

// The picture at its own size at 96 dpi, ARGB32_Premultiplied, transparent where the
// metafile paints nothing. A damaged file shows what it drew before the first record
// that does not fit, and so does a file that costs more work or time than a picture may;
// both come with a notice. A file that draws nothing is refused. Given visible, only the part
// of the picture that far from its top left corner is drawn, the part that can ever show,
// however large the whole; without it, a picture larger than the caps is refused.
Picture render(QByteArrayView data, QSize visible = QSize());

} // namespace metafile
