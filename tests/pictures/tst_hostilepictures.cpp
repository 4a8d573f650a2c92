// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files made to hurt, each generated here: whatever a file says, loading it for a
// screen of 1280 × 1024 takes at most a generous multiple of a second and at most 150 MB
// above the screenful it may show, gives the same pixels every time, and leaves blank the
// pixels the file does not define.
#include "pictures/pictureloader.h"
#include "tests/support/emfpluswriter.h"
#include "tests/support/emfwriter.h"
#include "tests/support/picturefixtures.h"
#include "tests/support/wmfwriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <thread>
#include <vector>

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

using namespace picturefixtures;

namespace {

const QSize Screen(1280, 1024);
constexpr qint64 Megabyte = 1024 * 1024;
// The time a load may take on the machine the bound was set on is a second; a busy or slow
// test machine, or the sanitizer, gets five.
constexpr qint64 TimeBoundMilliseconds = 5000;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
constexpr bool Sanitized = __has_feature(address_sanitizer);
#else
constexpr bool Sanitized = false;
#endif
// Above what the picture's screenful needs; the sanitizer's shadow and red zones add an eighth and more.
constexpr qint64 MemoryBound = qint64((Sanitized ? 1.3 : 1.0) * double(150 * Megabyte + 1280 * 1024 * 4));

qint64 statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

// The peak of resident memory starts again from what is resident now.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Memory the allocator hands out again is left full of a pattern, so that pixels a decoder
// never writes would show it rather than happen to be zero.
void dirtyTheHeap()
{
    for (const size_t size : {size_t(64) << 10, size_t(1) << 20, size_t(4) << 20, size_t(16) << 20}) {
        void *block = std::malloc(size);
        if (block) {
            std::memset(block, 0xA5, size);
            std::free(block);
        }
    }
}

void put16be(QByteArray &bytes, int v)
{
    bytes.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
}

// A JPEG of the given frame whose first scan carries the given components: tables, frame and
// scan headers, a little entropy data and the end. The decoder needs nothing more to decide
// how it works through the picture.
QByteArray jpegHeaders(int frameMarker, int width, int height, int components, int inFirstScan)
{
    QByteArray bytes("\xFF\xD8", 2);
    put16be(bytes, 0xFFDB);
    put16be(bytes, 67);
    bytes.append('\0').append(QByteArray(64, 1));
    put16be(bytes, frameMarker);
    put16be(bytes, 8 + 3 * components);
    bytes.append(char(8));
    put16be(bytes, height);
    put16be(bytes, width);
    bytes.append(char(components));
    for (int c = 0; c < components; ++c)
        bytes.append(char(c + 1)).append(char(0x11)).append('\0');
    for (int table : {0x00, 0x10}) {
        put16be(bytes, 0xFFC4);
        put16be(bytes, 20);
        bytes.append(char(table)).append(char(1)).append(QByteArray(15, '\0')).append('\0');
    }
    put16be(bytes, 0xFFDA);
    put16be(bytes, 6 + 2 * inFirstScan);
    bytes.append(char(inFirstScan));
    for (int c = 0; c < inFirstScan; ++c)
        bytes.append(char(c + 1)).append('\0');
    const bool progressive = frameMarker == 0xFFC2;
    // Progressive: the first DC scan; sequential: every coefficient.
    bytes.append('\0').append(char(progressive ? 0 : 63)).append('\0');
    bytes.append(QByteArray(256, '\0'));
    put16be(bytes, 0xFFD9);
    return bytes;
}

QByteArray pngChunk(const char *type, const QByteArray &data, quint32 length)
{
    QByteArray chunk;
    chunk.resize(4);
    qToBigEndian<quint32>(length, chunk.data());
    const QByteArray body = QByteArray(type, 4) + data;
    chunk += body;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
                          crc.data());
    return chunk + crc;
}

QByteArray pngHeader(int width, int height)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian<quint32>(quint32(width), ihdr.data());
    qToBigEndian<quint32>(quint32(height), ihdr.data() + 4);
    ihdr[8] = 8; // bits per sample
    ihdr[9] = 2; // truecolour
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr, 13);
}

// A PNG whose rows are all zeros, compressed as it goes, never held whole.
QByteArray zeroPng(int width, int height)
{
    z_stream stream{};
    deflateInit(&stream, 9);
    QByteArray compressed;
    const QByteArray row(1 + 3 * width, '\0');
    char out[1 << 16];
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return pngHeader(width, height) + pngChunk("IDAT", compressed, quint32(compressed.size()))
           + pngChunk("IEND", {}, 0);
}

// A 24-bit bitmap of the given height (negative: top-down) with only some of its rows.
QByteArray shortBitmap(int width, int height, int rowsGiven)
{
    QByteArray bytes = bitmapHeader(width, height);
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int y = 0; y < rowsGiven; ++y)
        for (int x = 0; x < stride; ++x)
            bytes.append(char(x < width * 3 ? 0x40 + (x % 3) * 0x40 : 0));
    return bytes;
}

// An 8-bit run-length bitmap whose second row is a run and whose delta then jumps far past
// its last row.
QByteArray rleBitmapJumpingPastItsEnd(int width, int height)
{
    QByteArray bytes = bitmapHeader(width, height);
    qToLittleEndian<quint16>(8, bytes.data() + 28);
    qToLittleEndian<quint32>(1, bytes.data() + 30); // RLE8
    qToLittleEndian<quint32>(54 + 256 * 4, bytes.data() + 10);
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i)).append(char(255 - i)).append(char(i / 2)).append('\0');
    bytes.append(char(width)).append(char(7));                             // a whole row of colour 7
    bytes.append('\0').append('\0');                                       // end of line
    bytes.append(char(width / 2)).append(char(200));                       // half a row of colour 200
    bytes.append('\0').append(char(2)).append(char(10)).append(char(250)); // delta past the end
    bytes.append('\0').append(char(1));                                    // end of bitmap
    return bytes;
}

QByteArray emfShapesFarOutside(int count, std::uint32_t type)
{
    // 64 × 1024 pixels; each box reaches millions of pixels past the frame.
    EmfWriter w(QRect(0, 0, 1693, 27093));
    for (int i = 0; i < count; ++i) {
        const int r = 2'000'000 >> (i % 8);
        w.ints(type, {-r + 32, -r, r + 32, r, -r, 5 * i - 250, r, 250 - 3 * i});
    }
    return w.bytes();
}

QByteArray emfDottedPolylinesFarOutside(int count)
{
    EmfWriter w(QRect(0, 0, 1693, 27093));
    w.pen(1, 2, 1, 0xFF0000FF).select(1);
    for (int i = 0; i < count; ++i)
        w.poly(4, QPolygon{QPoint(-2'000'000, -1'900'000 + i), QPoint(2'000'000, 1'900'000),
                           QPoint(-2'000'000, 2'000'000 - i), QPoint(2'000'000, -2'000'000), QPoint(30, 5)});
    return w.bytes();
}

// A rectangle, then a one-bit bitmap of 16384 × 2048 pixels (4 MB of bits, 128 MB decoded)
// put down with a raster operation that takes a copy of it.
QByteArray emfWithAHugeOneBitBitmap()
{
    QByteArray dib(40, '\0');
    qToLittleEndian<quint32>(40, dib.data());
    qToLittleEndian<qint32>(16384, dib.data() + 4);
    qToLittleEndian<qint32>(2048, dib.data() + 8);
    qToLittleEndian<quint16>(1, dib.data() + 12);
    qToLittleEndian<quint16>(1, dib.data() + 14);
    dib += QByteArray("\0\0\0\0\xFF\xFF\xFF\0", 8);
    const int headerSize = int(dib.size());
    dib += QByteArray(16384 / 8 * 2048, '\x55');
    EmfWriter w;
    w.rectangle(10, 10, 50, 50);
    w.stretchDiBits(QRect(0, 0, 96, 96), QSize(16384, 2048), dib, headerSize, 0x008800C6);
    return w.bytes();
}

// Four polygons of 3000 points across a 1280 × 1024 frame, each zigzagging over 400 rows:
// some 0.3 s of drawing, most of what a picture may cost.
QByteArray emfOfFourZigzags()
{
    EmfWriter w(QRect(0, 0, 33867, 27093));
    w.pen(1, 5, 0, 0).select(1).brush(2, 0, 0xFF00A000).select(2);
    quint32 seed = 7;
    for (int k = 0; k < 4; ++k) {
        QPolygon zigzag;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1103515245 + 12345;
            zigzag << QPoint(int((seed >> 8) % 1280), i % 2 ? 700 : 300);
        }
        w.poly(3, zigzag);
    }
    return w.bytes();
}

// A zigzag across a 1280 × 1024 frame, by default its full height, its edges nearly upright
// and side by side: with 3000 points Qt's smoothing rasterizer takes some forty seconds over
// its fill, with 40 a fifth of a second; a pen six pixels wide is filled as such an outline
// too. On whole pixels the scan converter sorts the edges crossing each row into a tree that
// such edges make a list: 3000 points take 5 s over the full height, 2 s over 400 rows.
QPolygonF sideBySideZigzag(int points = 3000, int top = 0, int bottom = 1023)
{
    QPolygonF zigzag;
    for (int i = 0; i < points; ++i)
        zigzag << QPointF(1280.0 * i / points, i % 2 ? bottom : top);
    return zigzag;
}

// The zigzag in EMF+ records, which draw smoothed unless told not to: filled, or outlined
// with a wide pen.
QByteArray emfPlusZigzag(bool filled, int points = 3000, bool smooth = true)
{
    EmfWriter w(QRect(0, 0, 33867, 27093));
    EmfPlusWriter plus;
    plus.header();
    if (!smooth)
        plus.record(0x401E, 0, {}); // SetAntiAliasMode: off
    plus.solidBrush(1, 0xFF00A000).pen(2, 6, 0xFF0000A0).path(3, sideBySideZigzag(points), filled);
    filled ? plus.fillPath(3, 1) : plus.drawPath(3, 2);
    w.record(70, plus.endOfFile().comment());
    return w.bytes();
}

// The zigzag as a plain EMF polyline of a pen six pixels wide, which is drawn smoothed.
QByteArray emfWideZigzagLine()
{
    EmfWriter w(QRect(0, 0, 33867, 27093));
    w.pen(1, 0, 6, 0).select(1);
    w.poly(4, sideBySideZigzag().toPolygon());
    return w.bytes();
}

// A clip of two zigzags across a square of 256 in a 1280 × 1024 frame, one of upright edges
// and one of level ones, made from the first intersected with the second, and a fill through
// it: each edge of the one crosses most of the other's, and Qt's path clipper takes time in
// proportion to the square of the crossings, 2.4 s for two of 200 points. The square keeps
// the regions the clips make small.
QByteArray emfPlusClipOfCrossingZigzags(int points)
{
    QPolygonF upright, level;
    for (int i = 0; i < points; ++i) {
        upright << QPointF(256.0 * i / points, i % 2 ? 255 : 0);
        level << QPointF(i % 2 ? 255 : 0, 256.0 * i / points);
    }
    EmfWriter w(QRect(0, 0, 33867, 27093));
    EmfPlusWriter plus;
    plus.header().solidBrush(1, 0xFF00A000).path(2, upright, true).path(3, level, true);
    plus.record(0x4033, 2, {});            // SetClipPath, replacing the clip
    plus.record(0x4033, 3 | (1 << 8), {}); // SetClipPath, intersecting with the clip
    plus.path(4, QPolygonF(QRectF(0, 0, 1280, 1024)), true).fillPath(4, 1);
    w.record(70, plus.endOfFile().comment());
    return w.bytes();
}

// The zigzag as a plain EMF polygon, filled on whole pixels.
QByteArray emfSideBySidePolygon(int points, int top = 0, int bottom = 1023)
{
    EmfWriter w(QRect(0, 0, 33867, 27093));
    w.pen(1, 5, 0, 0).select(1).brush(2, 0, 0xFF00A000).select(2);
    w.poly(3, sideBySideZigzag(points, top, bottom).toPolygon());
    return w.bytes();
}

// A clipping path of 10 000 small squares over a 1280 × 1024 frame, then a fill: making a
// region of it one square at a time takes time in proportion to the square of their number.
QByteArray emfClipPathOfSquares()
{
    EmfWriter w(QRect(0, 0, 33867, 27093));
    w.pen(1, 5, 0, 0).select(1).brush(2, 0, 0xFF00A000).select(2);
    QList<QPolygon> squares;
    for (int i = 0; i < 10'000; ++i) {
        const int x = (i * 37) % 1270, y = (i * 53 / 7) % 1014;
        squares << QPolygon(QRect(x, y, 3 + i % 5, 3 + i % 7));
    }
    w.record(59, {}); // BeginPath
    w.polyPoly(8, squares);
    w.record(60, {}); // EndPath
    w.ints(67, {5});  // SelectClipPath, the path alone
    w.rectangle(0, 0, 1280, 1024);
    return w.bytes();
}

// Text whose first drawing in a process sets up fonts: a control character beside a
// character that only a fallback font has, and a line of many scripts.
QByteArray emfWithTextThatLoadsFonts()
{
    EmfWriter w;
    w.font(1, -12, QStringLiteral("DejaVu Sans"), 204).select(1).ints(18, {1}).ints(22, {6}).textColour(0xFF0000FF);
    w.textOutW(48, 10, QStringLiteral("\u0000\u5F00\u0001"));
    QString scripts;
    for (int c = 0x370; c < 0x3000; c += 211)
        scripts += QChar(c);
    w.textOutW(48, 40, scripts);
    return w.bytes();
}

// A plain WMF with no placeable header and no window extent.
QByteArray wmfWithoutASize()
{
    return WmfWriter().pen(5, 0, 0).select(0).brush(0, 0xFFFF0000).select(1).rectangle(-100, -50, 200, 150).bytes();
}

QByteArray patchedGif(int width, int height)
{
    QByteArray bytes = gif(quadrants(8, 8));
    qToLittleEndian<quint16>(quint16(width), bytes.data() + 6);
    qToLittleEndian<quint16>(quint16(height), bytes.data() + 8);
    const qsizetype descriptor = 13 + 4 * 3;
    qToLittleEndian<quint16>(quint16(width), bytes.data() + descriptor + 5);
    qToLittleEndian<quint16>(quint16(height), bytes.data() + descriptor + 7);
    return bytes;
}

QByteArray qtJpeg(const QImage &image, bool progressive, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Grain over the whole picture, so that every scan of it carries data.
QImage grain(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 noise = 99;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            image.setPixel(x, y, noise | 0xFF000000u);
        }
    return image;
}

// A small JPEG with count markers of the given kind, each of the given length, after its start.
QByteArray jpegWithMarkers(int marker, int count, int length, bool progressive = false)
{
    const QByteArray picture = qtJpeg(quadrants(64, 64), progressive);
    QByteArray one;
    put16be(one, marker);
    put16be(one, length);
    one.append(QByteArray(length - 2, 'x'));
    QByteArray bytes = picture.left(2);
    bytes.reserve(qsizetype(count) * one.size() + picture.size());
    for (int i = 0; i < count; ++i)
        bytes.append(one);
    return bytes + picture.mid(2);
}

// A small JPEG with the given number of stray bytes after its start, which the decoder looks
// through for the next marker.
QByteArray jpegWithStrayBytes(qsizetype count)
{
    const QByteArray picture = qtJpeg(quadrants(64, 64), false);
    return picture.left(2) + QByteArray(count, '\0') + picture.mid(2);
}

// A progressive JPEG whose last scan comes again and again before its end.
QByteArray lastScanRepeated(const QByteArray &picture, int times)
{
    const qsizetype lastScan = picture.lastIndexOf("\xFF\xDA");
    const QByteArray scan = picture.mid(lastScan, picture.size() - 2 - lastScan);
    return picture.left(picture.size() - 2) + scan.repeated(times) + picture.right(2);
}

// A progressive grey JPEG of empty blocks: its DC scan and first AC scan are followed by
// the given number of refinements of every AC coefficient, each a few runs of 32 767 blocks to
// the end of their band. A refinement looks at every coefficient of every block it passes.
QByteArray jpegOfEmptyRefinements(int width, int height, int refinements)
{
    // Its start, quantisation table and frame, up to the Huffman tables.
    const QByteArray headers = jpegHeaders(0xFFC2, width, height, 1, 1);
    QByteArray bytes = headers.left(headers.indexOf("\xFF\xC4"));
    const auto scan = [&](int first, int last, int high, int low) {
        put16be(bytes, 0xFFDA);
        put16be(bytes, 8);
        bytes.append(char(1)).append(char(1)).append('\0');
        bytes.append(char(first)).append(char(last)).append(char(high << 4 | low));
    };
    // One code of one bit for each table: a DC difference of zero, and a run of 2¹⁴ blocks
    // to the end of the band, lengthened by its 14 bits.
    for (const int table : {0x00, 0x10}) {
        put16be(bytes, 0xFFC4);
        put16be(bytes, 20);
        bytes.append(char(table)).append(char(1)).append(QByteArray(15, '\0')).append(char(table ? 0xE0 : 0));
    }
    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
    scan(0, 0, 0, 0);
    bytes.append(QByteArray(blocks / 8 + 1, '\0'));
    // Each run is the code 0 and fourteen 1s, 32 767 blocks; the last byte is filled with 1s,
    // and a byte 0xFF is followed by a 0, as in every scan's data.
    QByteArray runs;
    quint32 pending = 0;
    int pendingBits = 0;
    const auto putBits = [&](quint32 value, int count) {
        pending = pending << count | value;
        for (pendingBits += count; pendingBits >= 8;) {
            pendingBits -= 8;
            const char byte = char(pending >> pendingBits);
            runs.append(byte);
            if (byte == char(0xFF))
                runs.append('\0');
        }
        pending &= (1u << pendingBits) - 1;
    };
    for (qint64 run = 0; run < (blocks + 32'766) / 32'767; ++run)
        putBits(0x3FFF, 15);
    if (pendingBits > 0)
        putBits((1u << (8 - pendingBits)) - 1, 8 - pendingBits);
    // The library warns of a refinement that comes again and decodes it as any other.
    scan(1, 63, 0, 1);
    bytes.append(runs);
    for (int i = 0; i < refinements; ++i) {
        scan(1, 63, 1, 0);
        bytes.append(runs);
    }
    put16be(bytes, 0xFFD9);
    return bytes;
}

// A progressive grey JPEG whose first scan is followed by more scans of every coefficient but
// the first, all without data: each costs the decoder its blocks and little else.
QByteArray jpegOfEmptyScans(int width, int height, int scans)
{
    QByteArray bytes = jpegHeaders(0xFFC2, width, height, 1, 1).chopped(2);
    for (int i = 1; i < scans; ++i) {
        put16be(bytes, 0xFFDA);
        put16be(bytes, 8);
        bytes.append(char(1)).append(char(1)).append('\0');
        bytes.append(char(1)).append(char(63)).append('\0');
        bytes.append(QByteArray(16, '\0'));
    }
    put16be(bytes, 0xFFD9);
    return bytes;
}

// A one-colour GIF of 1 × 1 pixel on a logical screen of the given size.
QByteArray gifOnAScreen(int width, int height)
{
    QByteArray bytes = gif(quadrants(1, 1));
    qToLittleEndian<quint16>(quint16(width), bytes.data() + 6);
    qToLittleEndian<quint16>(quint16(height), bytes.data() + 8);
    return bytes;
}

// A PNG of the image whose compressed pixels are split into chunks of the given size.
QByteArray pngInSmallChunks(const QImage &image, int chunkSize)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    QByteArray raw;
    for (int y = 0; y < rgb.height(); ++y)
        raw.append('\0').append(reinterpret_cast<const char *>(rgb.constScanLine(y)), rgb.width() * 3);
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray compressed(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(compressed.data()), &size, reinterpret_cast<const Bytef *>(raw.constData()),
              uLong(raw.size()), 1);
    compressed.truncate(qsizetype(size));
    QByteArray bytes = pngHeader(rgb.width(), rgb.height());
    for (qsizetype at = 0; at < compressed.size(); at += chunkSize) {
        const QByteArray piece = compressed.mid(at, chunkSize);
        bytes += pngChunk("IDAT", piece, quint32(piece.size()));
    }
    return bytes + pngChunk("IEND", {}, 0);
}

// The same PNG with the check value of one of its image data chunks (counted from 0) made wrong.
QByteArray withWrongCheckInChunk(QByteArray png, int index)
{
    qsizetype at = 8;
    for (int seen = -1; at + 8 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (png.mid(at + 4, 4) == "IDAT" && ++seen == index) {
            png[at + 8 + qsizetype(length)] = char(png[at + 8 + qsizetype(length)] ^ 0x5A);
            break;
        }
        at += 12 + qsizetype(length);
    }
    return png;
}

// The file is made by the case itself: content written, or a sparse file of a given size.
using MakeFile = std::function<bool(const QString &)>;

MakeFile content(const QByteArray &bytes)
{
    return [bytes](const QString &path) { return writeFile(path, bytes); };
}

MakeFile sparse(const QByteArray &start, qint64 size)
{
    return [start, size](const QString &path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const bool fine =
            ::write(fd, start.constData(), size_t(start.size())) == start.size() && ::ftruncate(fd, size) == 0;
        return ::close(fd) == 0 && fine;
    };
}

} // namespace

Q_DECLARE_METATYPE(MakeFile)

class TestHostilePictures : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void boundedAndRepeatable_data();
    void boundedAndRepeatable();
    void limitsAtTheirExactValues_data();
    void limitsAtTheirExactValues();
    void metafileDrawnWholeOnABusyCore();
    void pngInManyChunksShowsItsPixels_data();
    void pngInManyChunksShowsItsPixels();
    void gifReadOnlyToItsFirstImage_data();
    void gifReadOnlyToItsFirstImage();

private:
    QTemporaryDir m_dir;
};

void TestHostilePictures::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QVERIFY(m_dir.isValid());
    QVERIFY2(resetPeak(), "the peak of resident memory cannot be reset here");
}

void TestHostilePictures::boundedAndRepeatable_data()
{
    // clang-format off
    QTest::addColumn<MakeFile>("make");
    QTest::addColumn<QString>("refusal"); // empty: the picture shows
    QTest::addColumn<QRect>("undefined"); // where the file gives no pixels; null: nowhere checked
    QTest::addColumn<QRgb>("blank");      // the blank fill there: transparent, or black where the format has no alpha

    const QString tooLarge = QStringLiteral("рисунок слишком велик");
    const QString damaged = QStringLiteral("рисунок повреждён, из него ничего не удалось прочитать");
    QTest::newRow("EMF, 100 chords far past a 64 × 1024 frame") << content(emfShapesFarOutside(100, 46)) << QString() << QRect() << QRgb(0);
    QTest::newRow("EMF, 100 pies far past a 64 × 1024 frame") << content(emfShapesFarOutside(100, 47)) << QString() << QRect() << QRgb(0);
    QTest::newRow("EMF, a dotted polyline far outside") << content(emfDottedPolylinesFarOutside(1)) << QString() << QRect() << QRgb(0);
    QTest::newRow("EMF, 40 dotted polylines far outside") << content(emfDottedPolylinesFarOutside(40)) << QString() << QRect() << QRgb(0);
    QTest::newRow("EMF with a one-bit bitmap of 16384 × 2048 put down with AND")
        << content(emfWithAHugeOneBitBitmap()) << QString() << QRect() << QRgb(0);
    // The first text of the process: its first load is its first drawing.
    QTest::newRow("EMF, text that loads fonts") << content(emfWithTextThatLoadsFonts()) << QString() << QRect() << QRgb(0);
    QTest::newRow("EMF, four 3000-point polygons") << content(emfOfFourZigzags()) << QString() << QRect() << QRgb(0);
    const QString tooLongToDraw = QStringLiteral("рисовать его слишком долго");
    QTest::newRow("EMF, a clipping path of 10 000 squares") << content(emfClipPathOfSquares()) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("EMF+, a smoothed fill of a full-height 40-point zigzag") << content(emfPlusZigzag(true, 40)) << QString() << QRect() << QRgb(0);
    QTest::newRow("EMF+, a smoothed fill of a full-height 3000-point zigzag") << content(emfPlusZigzag(true)) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("EMF+, a wide smoothed outline of a full-height 3000-point zigzag") << content(emfPlusZigzag(false)) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("EMF, a wide smoothed line of a full-height 3000-point zigzag") << content(emfWideZigzagLine()) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("EMF, a 3000-point polygon over 400 rows, its edges side by side") << content(emfSideBySidePolygon(3000, 300, 700)) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("EMF, a full-height 3000-point polygon, its edges side by side") << content(emfSideBySidePolygon(3000)) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("EMF, a full-height 450-point polygon, its edges side by side") << content(emfSideBySidePolygon(450)) << QString() << QRect() << QRgb(0);
    QTest::newRow("EMF, a full-height 460-point polygon, its edges side by side") << content(emfSideBySidePolygon(460)) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("EMF+, a fill on whole pixels of a full-height 3000-point zigzag") << content(emfPlusZigzag(true, 3000, false)) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("EMF+, a clip of two 70-point zigzags crossing") << content(emfPlusClipOfCrossingZigzags(70)) << QString() << QRect() << QRgb(0);
    QTest::newRow("EMF+, a clip of two 200-point zigzags crossing") << content(emfPlusClipOfCrossingZigzags(200)) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("EMF+, a wide outline on whole pixels of a full-height 3000-point zigzag") << content(emfPlusZigzag(false, 3000, false)) << tooLongToDraw << QRect() << QRgb(0);
    QTest::newRow("WMF without a size") << content(wmfWithoutASize()) << QString() << QRect() << QRgb(0);
    QTest::newRow("JPEG 65500 × 65500, first scan 1 of 3 components")
        << content(jpegHeaders(0xFFC0, 65500, 65500, 3, 1)) << tooLarge << QRect() << QRgb(0);
    QTest::newRow("JPEG 20000 × 20000, first scan 1 of 3 components")
        << content(jpegHeaders(0xFFC0, 20000, 20000, 3, 1)) << tooLarge << QRect() << QRgb(0);
    QTest::newRow("JPEG 20000 × 20000, one interleaved scan")
        << content(jpegHeaders(0xFFC0, 20000, 20000, 3, 3)) << QString() << QRect() << QRgb(0);
    QTest::newRow("progressive grey JPEG 12000 × 12000 (288 MB of coefficients)")
        << content(jpegHeaders(0xFFC2, 12000, 12000, 1, 1)) << tooLarge << QRect() << QRgb(0);
    // 128 MB with the screenful and the decoder's own buffers, which take less than a row of
    // 1024 blocks (128 KB): 984 rows of blocks and the screenful are 128 MB exactly.
    QTest::newRow("progressive grey JPEG at the bound, its own buffers beyond it")
        << content(jpegHeaders(0xFFC2, 8192, 984 * 8, 1, 1)) << tooLarge << QRect() << QRgb(0);
    QTest::newRow("progressive grey JPEG a row of blocks within the bound")
        << content(jpegHeaders(0xFFC2, 8192, 983 * 8, 1, 1)) << QString() << QRect() << QRgb(0);
    QTest::newRow("PNG whose tEXt claims 0x7FFFFFFF bytes")
        << content(pngHeader(16, 16) + pngChunk("tEXt", "Comment\0x", 0x7FFFFFFF) + zeroPng(16, 16).mid(33))
        << damaged << QRect() << QRgb(0);
    QTest::newRow("PNG whose tEXt after the pixels claims 0x7FFFFFFF bytes")
        << content(zeroPng(16, 16).chopped(12) + pngChunk("tEXt", "Comment\0x", 0x7FFFFFFF))
        << QString() << QRect() << QRgb(0);
    QTest::newRow("top-down bitmap that ends early")
        << content(shortBitmap(64, -64, 20)) << QString() << QRect(0, 20, 64, 44) << QRgb(0);
    QTest::newRow("bottom-up bitmap that ends early")
        << content(shortBitmap(64, 64, 20)) << QString() << QRect(0, 0, 64, 44) << QRgb(0);
    QTest::newRow("RLE8 bitmap whose delta jumps past its end")
        << content(rleBitmapJumpingPastItsEnd(64, 64)) << QString() << QRect(0, 0, 64, 62) << QRgb(0);
    QTest::newRow("top-down 24-bit bitmap header of 8000 × -8000")
        << content(bitmapHeader(8000, -8000)) << tooLarge + QStringLiteral(" (8000 × 8000 точек)") << QRect() << QRgb(0);
    QTest::newRow("24-bit bitmap header of 8000 × 8000") << content(bitmapHeader(8000, 8000)) << tooLarge << QRect() << QRgb(0);
    QTest::newRow("GIF of 8000 × 8000") << content(patchedGif(8000, 8000)) << tooLarge << QRect() << QRgb(0);
    QTest::newRow("PNG of 8000 × 8000 zeros") << content(zeroPng(8000, 8000)) << tooLarge << QRect() << QRgb(0);
    QTest::newRow("PNG of 6000 × 5000 zeros, within the bound") << content(zeroPng(6000, 5000)) << QString() << QRect() << QRgb(0);
    QTest::newRow("2 GB sparse file starting as a JPEG") << sparse(QByteArray("\xFF\xD8\xFF\xE0", 4), 2048 * Megabyte)
                                                         << damaged << QRect() << QRgb(0);
    QTest::newRow("2 GB sparse file starting as a GIF") << sparse(patchedGif(64, 64).left(13 + 12 + 10), 2048 * Megabyte)
                                                        << QString() << QRect() << QRgb(0);
    QTest::newRow("JPEG with 200 000 comments")
        << content(jpegWithMarkers(0xFFFE, 200'000, 4)) << QStringLiteral("файл повреждён") << QRect() << QRgb(0);
    QTest::newRow("JPEG with comments up to the read limit")
        << content(jpegWithMarkers(0xFFFE, 2'900, 65'535)) << QString() << QRect() << QRgb(0);
    QTest::newRow("JPEG with ICC markers (APP2) up to the read limit")
        << content(jpegWithMarkers(0xFFE2, 2'900, 65'535)) << QString() << QRect() << QRgb(0);
    QTest::newRow("JPEG with Exif markers (APP1) up to the read limit")
        << content(jpegWithMarkers(0xFFE1, 2'900, 65'535)) << QString() << QRect() << QRgb(0);
    QTest::newRow("progressive JPEG, its last scan repeated 3000 times")
        << content(lastScanRepeated(qtJpeg(quadrants(512, 512), true), 3000)) << QString() << QRect() << QRgb(0);
    QTest::newRow("progressive JPEG of grain, its last scan of data repeated 300 times")
        << content(lastScanRepeated(qtJpeg(grain(1024, 1024), true, 100), 300)) << QString() << QRect() << QRgb(0);
    QTest::newRow("progressive JPEG of 2000 refinements of empty blocks")
        << content(jpegOfEmptyRefinements(4096, 8192, 2000)) << QString() << QRect() << QRgb(0);
    QTest::newRow("progressive JPEG of 2000 empty scans")
        << content(jpegOfEmptyScans(4096, 4096, 2000)) << QString() << QRect() << QRgb(0);
    // 124 MB decoded, within the bound, and cut to the screen.
    QTest::newRow("GIF of 1 × 1 on a 5700 × 5700 screen")
        << content(gifOnAScreen(5700, 5700)) << QString() << QRect() << QRgb(0);
    QTest::newRow("GIF of 1 × 1 on a 6000 × 6000 screen")
        << content(gifOnAScreen(6000, 6000)) << tooLarge + QStringLiteral(" (6000 × 6000 точек)") << QRect() << QRgb(0);
    QTest::newRow("PNG of 200 × 300 grain in 1-byte chunks (180 000 of them)")
        << content(pngInSmallChunks(grain(200, 300), 1)) << QString() << QRect() << QRgb(0);
    QTest::newRow("PNG of 1000 × 1000 grain in 1-byte chunks (3 million of them)")
        << content(pngInSmallChunks(grain(1000, 1000), 1)) << QString() << QRect() << QRgb(0);
    // clang-format on
}

void TestHostilePictures::limitsAtTheirExactValues_data()
{
    QTest::addColumn<MakeFile>("make");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QSize>("shown");

    const QString tooManyMarkers = QStringLiteral("файл повреждён: в нём больше 10000 служебных меток JPEG");
    const QString tooLong = QStringLiteral("читать его целиком слишком долго, показана только прочитанная часть");
    const QString tooLarge = QStringLiteral("рисунок слишком велик (%1 × %2 точек), его не прочитать");
    // 4096 × 8192 grey: 512 × 1024 blocks, 32 scans of them are the work bound exactly, and
    // the bytes read take the 32nd past it.
    const int blocks = 512 * 1024;
    QCOMPARE(qint64(32) * blocks, qint64(16 * 1024 * 1024));
    // clang-format off
    QTest::newRow("10 000 comments")       << content(jpegWithMarkers(0xFFFE, 10'000, 4)) << QString() << QString() << QSize(64, 64);
    QTest::newRow("10 001 comments")       << content(jpegWithMarkers(0xFFFE, 10'001, 4)) << tooManyMarkers << QString() << QSize(0, 0);
    QTest::newRow("10 001 APP15 markers")  << content(jpegWithMarkers(0xFFEF, 10'001, 4)) << tooManyMarkers << QString() << QSize(0, 0);
    QTest::newRow("31 scans of 512 K blocks") << content(jpegOfEmptyScans(4096, 8192, 31)) << QString() << QString() << QSize(1280, 1024);
    QTest::newRow("32 scans of 512 K blocks") << content(jpegOfEmptyScans(4096, 8192, 32)) << QString() << tooLong << QSize(1280, 1024);
    // 4096 × 8192 grey again: its DC scan and first AC scan are 2 × 512 K blocks, and each
    // refinement 2 × 512 K more, so 15 refinements are the bound exactly and their bytes past it.
    QTest::newRow("14 refinements of 512 K empty blocks") << content(jpegOfEmptyRefinements(4096, 8192, 14)) << QString() << QString() << QSize(1280, 1024);
    QTest::newRow("15 refinements of 512 K empty blocks") << content(jpegOfEmptyRefinements(4096, 8192, 15)) << QString() << tooLong << QSize(1280, 1024);
    QTest::newRow("scans of data repeated past the bound")
        << content(lastScanRepeated(qtJpeg(grain(1024, 1024), true, 100), 300)) << QString() << tooLong << QSize(1024, 1024);
    // Markers passed over cost no work: 20 MB of them are more bytes than the work bound.
    QTest::newRow("20 MB of comments")
        << content(jpegWithMarkers(0xFFFE, 320, 65'535)) << QString() << QString() << QSize(64, 64);
    QTest::newRow("progressive, 20 MB of ICC markers")
        << content(jpegWithMarkers(0xFFE2, 320, 65'535, true)) << QString() << QString() << QSize(64, 64);
    // The headers are read in pieces of 64 KB, and no piece is read after 16 MB of them.
    QTest::newRow("16 MB less a piece of stray bytes")
        << content(jpegWithStrayBytes(16 * 1024 * 1024 - 64 * 1024)) << QString() << QString() << QSize(64, 64);
    QTest::newRow("16 MB and a piece of stray bytes")
        << content(jpegWithStrayBytes(16 * 1024 * 1024 + 64 * 1024)) << QStringLiteral("рисунок повреждён, из него ничего не удалось прочитать") << QString() << QSize(0, 0);
    // A GIF is decoded whole, four bytes a pixel, and 128 MB hold 8192 × 4096 of them.
    QTest::newRow("GIF on a 8192 × 4096 screen") << content(gifOnAScreen(8192, 4096)) << QString() << QString() << QSize(1280, 1024);
    QTest::newRow("GIF on a 8192 × 4097 screen") << content(gifOnAScreen(8192, 4097)) << tooLarge.arg(8192).arg(4097) << QString() << QSize(0, 0);
    QTest::newRow("GIF on a 1000 × 800 screen")  << content(gifOnAScreen(1000, 800)) << QString() << QString() << QSize(1000, 800);
    // clang-format on
}

void TestHostilePictures::limitsAtTheirExactValues()
{
    QFETCH(MakeFile, make);
    QFETCH(QString, error);
    QFETCH(QString, notice);
    QFETCH(QSize, shown);
    const QString file = m_dir.filePath(QStringLiteral("limit"));
    QVERIFY(make(file));
    const LoadedPicture loaded = PictureLoader::load(file, Screen);
    QCOMPARE(loaded.error, error);
    QCOMPARE(loaded.notice, notice);
    QCOMPARE(loaded.image.size(), shown);
    // Every row is decoded, cut or not: none is left black.
    if (!shown.isEmpty())
        QVERIFY2(loaded.image.pixel(shown.width() - 1, shown.height() - 1) != 0xFF000000u, "the last row is black");
}

void TestHostilePictures::boundedAndRepeatable()
{
    QFETCH(MakeFile, make);
    QFETCH(QString, refusal);
    QFETCH(QRect, undefined);
    QFETCH(QRgb, blank);
    const QString file = m_dir.filePath(QStringLiteral("picture"));
    QVERIFY(make(file));

    LoadedPicture first;
    for (int load = 1; load <= 2; ++load) {
        dirtyTheHeap();
        const qint64 before = statusField("VmRSS");
        QVERIFY(resetPeak());
        QElapsedTimer timer;
        timer.start();
        const LoadedPicture loaded = PictureLoader::load(file, Screen);
        const qint64 elapsed = timer.elapsed();
        const qint64 grown = statusField("VmHWM") - before;
        qInfo("%s, load %d: %lld ms, peak +%.1f MB, %s", QTest::currentDataTag(), load, elapsed,
              double(grown) / double(Megabyte),
              qPrintable(loaded.ok() ? QStringLiteral("%1 × %2").arg(loaded.image.width()).arg(loaded.image.height())
                                     : loaded.error));
        QVERIFY2(elapsed < TimeBoundMilliseconds, qPrintable(QString::number(elapsed)));
        QVERIFY2(before > 0 && grown < MemoryBound, qPrintable(QString::number(grown)));
        if (refusal.isEmpty()) {
            QCOMPARE(loaded.error, QString());
            QVERIFY(loaded.image.width() <= Screen.width() && loaded.image.height() <= Screen.height());
        } else {
            QVERIFY2(loaded.error.startsWith(refusal), qPrintable(loaded.error));
            QVERIFY(loaded.image.isNull());
        }
        if (load == 1) {
            first = loaded;
            continue;
        }
        QCOMPARE(loaded.error, first.error);
        QVERIFY(loaded.image == first.image);
    }
    for (int y = undefined.top(); y <= undefined.bottom(); ++y) {
        for (int x = undefined.left(); x <= undefined.right(); ++x) {
            QVERIFY2(first.image.pixel(x, y) == blank,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(first.image.pixel(x, y), 8, 16)));
        }
    }
}

void TestHostilePictures::metafileDrawnWholeOnABusyCore()
{
    // This thread and two busy loops share one core: the picture takes three times as long
    // and is still drawn whole, the same as on an idle core, since what may be drawn is
    // counted in work.
    const QString file = m_dir.filePath(QStringLiteral("zigzags.emf"));
    QVERIFY(writeFile(file, emfOfFourZigzags()));
    const LoadedPicture idle = PictureLoader::load(file, Screen);
    QVERIFY2(idle.ok(), qPrintable(idle.error));
    QCOMPARE(idle.notice, QString());

    cpu_set_t kept;
    QCOMPARE(pthread_getaffinity_np(pthread_self(), sizeof kept, &kept), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    QCOMPARE(pthread_setaffinity_np(pthread_self(), sizeof one, &one), 0);
    std::atomic<bool> stop = false;
    std::vector<std::thread> loops;
    for (int i = 0; i < 2; ++i) {
        loops.emplace_back([&] {
            pthread_setaffinity_np(pthread_self(), sizeof one, &one);
            while (!stop.load(std::memory_order_relaxed)) {
            }
        });
    }
    QElapsedTimer timer;
    timer.start();
    const LoadedPicture busy = PictureLoader::load(file, Screen);
    const qint64 elapsed = timer.elapsed();
    stop = true;
    for (std::thread &loop : loops)
        loop.join();
    pthread_setaffinity_np(pthread_self(), sizeof kept, &kept);
    qInfo("four 3000-point polygons on a core shared with two busy loops: %lld ms", elapsed);
    QCOMPARE(busy.notice, QString());
    QVERIFY(busy.image == idle.image);
}

void TestHostilePictures::pngInManyChunksShowsItsPixels_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<int>("rowsRead"); // the picture's rows that show; those below are blank

    const QImage picture = grain(64, 48);
    const QByteArray inBytes = pngInSmallChunks(picture, 1);
    const int byteChunks = int(inBytes.count("IDAT"));
    const QByteArray withoutEnd = inBytes.chopped(12);
    const QString damaged = QStringLiteral("рисунок повреждён, из него ничего не удалось прочитать");
    // clang-format off
    QTest::newRow("one chunk")                << pngInSmallChunks(picture, 1 << 20) << QString() << false << 48;
    QTest::newRow("chunks of 1 byte")         << inBytes                            << QString() << false << 48;
    QTest::newRow("chunks of 7 bytes")        << pngInSmallChunks(picture, 7)       << QString() << false << 48;
    QTest::newRow("chunks of 1000 bytes")     << pngInSmallChunks(picture, 1000)    << QString() << false << 48;
    QTest::newRow("chunks of 1 byte, the end chunk missing") << withoutEnd          << QString() << true << 48;
    QTest::newRow("wrong check value in the first of 1-byte chunks")
        << withWrongCheckInChunk(inBytes, 0) << damaged << false << 0;
    QTest::newRow("wrong check value in the second of 1-byte chunks")
        << withWrongCheckInChunk(inBytes, 1) << damaged << false << 0;
    QTest::newRow("wrong check value in the middle of 1-byte chunks")
        << withWrongCheckInChunk(inBytes, 4000) << damaged << false << 0;
    QTest::newRow("wrong check value in the last of 1-byte chunks")
        << withWrongCheckInChunk(inBytes, byteChunks - 1) << damaged << false << 0;
    QTest::newRow("wrong check value in the middle of 1000-byte chunks")
        << withWrongCheckInChunk(pngInSmallChunks(picture, 1000), 4) << damaged << false << 0;
    // Without its end chunk the file goes to the decoder that shows what comes before a fault.
    QTest::newRow("wrong check value in the middle of 1-byte chunks, the end chunk missing")
        << withWrongCheckInChunk(withoutEnd, 4000) << QString() << true << 20;
    QTest::newRow("wrong check value in the first of 1-byte chunks, the end chunk missing")
        << withWrongCheckInChunk(withoutEnd, 0) << QStringLiteral("рисунок повреждён") << false << 0;
    // clang-format on
}

// However its pixels are split into chunks, a PNG shows them all, and a chunk whose check
// value is wrong stops it where it is.
void TestHostilePictures::pngInManyChunksShowsItsPixels()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, refusal);
    QFETCH(bool, cutShort);
    QFETCH(int, rowsRead);
    const QString path = m_dir.filePath(QStringLiteral("picture.png"));
    QVERIFY(writeFile(path, file));
    const LoadedPicture loaded = PictureLoader::load(path, Screen);
    QVERIFY2(loaded.error.startsWith(refusal) && (refusal.isEmpty() == loaded.error.isEmpty()),
             qPrintable(loaded.error));
    if (!refusal.isEmpty())
        return;
    QCOMPARE(loaded.notice.isEmpty(), !cutShort);
    const QImage shown = loaded.image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), QSize(64, 48));
    const QImage picture = grain(64, 48).convertToFormat(QImage::Format_ARGB32);
    int rows = 0;
    while (rows < 48 && shown.copy(0, rows, 64, 1) == picture.copy(0, rows, 64, 1))
        ++rows;
    QCOMPARE(rows, rowsRead);
    for (int y = rows; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            QVERIFY2(shown.pixel(x, y) == 0, qPrintable(QStringLiteral("(%1, %2) is not blank").arg(x).arg(y)));
}

// Bytes this process has asked the kernel to read so far.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

void TestHostilePictures::gifReadOnlyToItsFirstImage_data()
{
    QTest::addColumn<MakeFile>("make");
    const QByteArray picture = gif(quadrants(8, 8));
    const QByteArray secondFrame = gif(quadrants(8, 8)).mid(13 + 12).chopped(1);
    // clang-format off
    QTest::newRow("2 GB of holes after the image") << sparse(picture.chopped(1), 2048 * Megabyte);
    QTest::newRow("a second frame, then 64 MB of stray bytes")
        << content(picture.chopped(1) + secondFrame + QByteArray(64 * Megabyte, 'x'));
    // clang-format on
}

// However much follows the first image, which is the one that shows, none of it is read.
void TestHostilePictures::gifReadOnlyToItsFirstImage()
{
    QFETCH(MakeFile, make);
    const QString path = m_dir.filePath(QStringLiteral("picture.gif"));
    QVERIFY(make(path));
    const qint64 before = bytesRead();
    const LoadedPicture loaded = PictureLoader::load(path, Screen);
    const qint64 read = bytesRead() - before;
    QVERIFY2(before >= 0 && read < Megabyte, qPrintable(QString::number(read)));
    QCOMPARE(loaded.error, QString());
    QCOMPARE(loaded.notice, QString());
    QCOMPARE(loaded.image.convertToFormat(QImage::Format_RGB32), quadrants(8, 8).convertToFormat(QImage::Format_RGB32));
}

QTEST_MAIN(TestHostilePictures)
#include "tst_hostilepictures.moc"
