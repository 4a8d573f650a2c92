// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/picturefixtures.h"

#include "tests/support/wmfwriter.h"

#include <QFile>
#include <QList>
#include <QPainter>
#include <QtEndian>

#include <cstdlib>

namespace picturefixtures {

// Makes pictures for tests in memory, and compares the images that come back. quadrants() paints
// the four-coloured pattern, and the metafile makers take their colours from a 2 × 2 copy of it,
// so that both forms stay in step. The GIF and bitmap makers write their bytes by hand;
// topDownBitmap() puts its rows after what bitmapHeader() gives. firstDifference() walks two
// images and lets near() judge each pair of pixels.
QImage quadrants(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // With an odd size the right and bottom parts take the spare pixel: a width of 5 splits into 2
    // and 3. At 2 × 2 each part is a single pixel.
    const int midX = width / 2;
    const int midY = height / 2;
    painter.fillRect(0, 0, midX, midY, QColor(200, 30, 30));
    painter.fillRect(midX, 0, width - midX, midY, QColor(30, 200, 30));
    painter.fillRect(0, midY, midX, height - midY, QColor(30, 30, 200));
    painter.fillRect(midX, midY, width - midX, height - midY, QColor(230, 230, 40));
    return image;
}

QByteArray quadrantsMetafile(int width, int height)
{
    const QImage colours = quadrants(2, 2);
    const int midX = width / 2;
    const int midY = height / 2;
    WmfWriter w;
    w.windowOrg(0, 0).windowExt(width, height);
    w.pen(5, 0, 0).select(0); // no outline: the fills are exact
    // In the order of the pixels read below: part 2 is the lower left and takes pixel (0, 1).
    const QRect parts[] = {{0, 0, midX, midY},
                           {midX, 0, width - midX, midY},
                           {0, midY, midX, height - midY},
                           {midX, midY, width - midX, height - midY}};
    for (int i = 0; i < 4; ++i) {
        const QRect &part = parts[i];
        // A new metafile object takes the lowest free slot. The pen holds slot 0, so the brushes
        // land in 1 to 4, and creating anything else before them would shift these numbers.
        w.brush(0, colours.pixel(i % 2, i / 2)).select(i + 1);
        // QRect::right() is left + width - 1, so the far edges are worked out from the size;
        // otherwise a gap of one unit would open between the parts.
        w.rectangle(part.left(), part.top(), part.left() + part.width(), part.top() + part.height());
    }
    return w.bytes();
}

// Cutting 10 bytes takes the closing record and the last 4 bytes of the final rectangle, so the
// first three parts stay whole and the lower right one is broken off.
QByteArray quadrantsMetafileCutShort(int width, int height)
{
    // The closing record is 6 bytes, a rectangle 14.
    return quadrantsMetafile(width, height).chopped(10);
}

// Lays 600 red coats over the whole window and a white one last, so the colour of the result tells
// whether playback reached the end: red if it stopped on the way, white if not.
QByteArray overworkedMetafile()
{
    const QRgb red = quadrants(2, 2).pixel(0, 0);
    WmfWriter w;
    w.windowOrg(0, 0).windowExt(1024, 1024).pen(5, 0, 0).select(0).brush(0, red).select(1);
    // Enough coats to spend the budget even where only a small screenful of it is painted.
    for (int i = 0; i < 600; ++i)
        w.rectangle(0, 0, 1024, 1024);
    w.brush(0, qRgb(255, 255, 255)).select(2).rectangle(0, 0, 1024, 1024);
    return w.bytes();
}

// A null format lets Qt choose by the file name's suffix. The 90 is the quality, which matters for
// lossy formats.
bool save(const QImage &image, const QString &fileName, const char *format)
{
    return image.save(fileName, format, 90);
}

// The image may hold at most four different colours: a fifth would get index 4, which is the clear
// code here.
QByteArray gif(const QImage &image)
{
    // Colour indices in a four-entry table, each written as a literal 3-bit code with a clear
    // code before every pair, so the decoder's table never grows past 3-bit codes.
    QList<QRgb> palette;
    QList<int> indices;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Made opaque, so that pixels differing only in alpha share one table entry.
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            qsizetype index = palette.indexOf(pixel);
            if (index < 0) {
                index = palette.size();
                palette.append(pixel);
            }
            indices.append(int(index));
        }
    }
    // The header announces four entries, and the loop that writes them reads all four, even for a
    // picture of one colour.
    while (palette.size() < 4)
        palette.append(qRgb(0, 0, 0));

    QByteArray out("GIF89a");
    const auto u16 = [&out](int value) { out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF)); };
    u16(image.width());
    u16(image.height());
    out.append(char(0x81)).append('\0').append('\0'); // global table of 4 colours
    for (int i = 0; i < 4; ++i)
        out.append(char(qRed(palette[i]))).append(char(qGreen(palette[i]))).append(char(qBlue(palette[i])));
    out.append(',');
    u16(0);
    u16(0);
    u16(image.width());
    u16(image.height());
    out.append('\0');
    out.append(char(2)); // minimum code size: clear 4, end 5, 3-bit codes

    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    const auto code = [&](int value) {
        // Codes are packed from the lowest bit up. Clear 4, then indices 1 and 0, give 4 + (1 <<
        // 3) = 12 in nine bits: byte 12 goes out and one bit waits for the next code.
        bits |= quint32(value) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    for (qsizetype i = 0; i < indices.size(); ++i) {
        if (i % 2 == 0)
            code(4);
        code(indices[i]);
    }
    code(5);
    // The end code may leave part of a byte, which goes out with zeros in its upper bits.
    if (count > 0)
        data.append(char(bits & 0xFF));
    // A block's length is a single byte, hence at most 255: 600 bytes go out as 255, 255 and 90.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        out.append(char(block.size())).append(block);
    }
    // An empty block ends the picture's data, and the semicolon ends the file.
    out.append('\0').append(';');
    return out;
}

// The 54 bytes are a file header of 14 and an info header of 40. Fields not set here stay zero,
// among them the compression, which means plain pixels. No pixels follow unless the caller adds
// them.
QByteArray bitmapHeader(int width, int height)
{
    QByteArray out(54, '\0');
    char *p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(54, p + 2);  // file size as announced
    qToLittleEndian<quint32>(54, p + 10); // pixels start here
    qToLittleEndian<quint32>(40, p + 14); // info header size
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);  // planes
    qToLittleEndian<quint16>(24, p + 28); // bits per pixel
    return out;
}

QByteArray topDownBitmap(const QImage &image)
{
    // A negative height marks the rows as stored from the top down, matching the order of the loop
    // below.
    QByteArray out = bitmapHeader(image.width(), -image.height());
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 3 needs 9 and takes 12, a width
    // of 4 takes exactly 12.
    const int stride = (image.width() * 3 + 3) / 4 * 4;
    for (int y = 0; y < image.height(); ++y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // A 24-bit bitmap stores blue first.
            row[3 * x] = char(qBlue(pixel));
            row[3 * x + 1] = char(qGreen(pixel));
            row[3 * x + 2] = char(qRed(pixel));
        }
        out += row;
    }
    return out;
}

// Replaces what the file held; a write that takes only some of the bytes counts as a failure.
bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Each channel is judged by itself and the limit is included: with a tolerance of 3, 200 and 203
// are near and 204 is not. Alpha is ignored.
bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// An empty string means that the images match. Otherwise it names the first differing pixel, row
// by row from the top, with both values in hexadecimal.
QString firstDifference(const QImage &ours, const QImage &theirs, int tolerance)
{
    // Compared first, so that the loop below can read both images at the same coordinates.
    if (ours.size() != theirs.size())
        return QStringLiteral("size %1 × %2 against %3 × %4")
            .arg(ours.width())
            .arg(ours.height())
            .arg(theirs.width())
            .arg(theirs.height());
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            if (!near(QColor(ours.pixel(x, y)), QColor(theirs.pixel(x, y)), tolerance))
                return QStringLiteral("at %1, %2: %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(ours.pixel(x, y), 8, 16)
                    .arg(theirs.pixel(x, y), 8, 16);
    return QString();
}

} // namespace picturefixtures
