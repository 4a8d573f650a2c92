// SPDX-License-Identifier: GPL-3.0-or-later
#include "metafileseeds.h"

#include "tests/support/emfpluswriter.h"
#include "tests/support/emfwriter.h"
#include "tests/support/wmfwriter.h"

namespace metafileseeds {
namespace {

// Builds small metafiles in memory and returns them as two lists, one per format. Each seed is one
// chain of writer calls that ends in bytes(), mostly begun from a canvas with a blue pen and a red
// brush already selected. The formats also nest: a WMF seed carries an EMF, and the last EMF seeds
// carry EMF+ records in a comment. The seed program numbers its files by place in these lists, so
// a seed put in the middle renames those after it.
constexpr QRgb Red = 0xFFFF0000, Blue = 0xFF0000FF, Green = 0xFF00FF00;

// A WMF record that creates an object does not name its slot: the object takes the lowest free
// one. The pen is therefore 0 and the brush 1, and the next object a seed creates is 2.
WmfWriter wmfCanvas()
{
    WmfWriter w(8);
    w.windowOrg(0, 0).windowExt(64, 64).pen(0, 2, Blue).select(0).brush(0, Red).select(1);
    return w;
}

// EMF records name their own handles, and 0 is reserved for the metafile itself. Handles 1 and 2
// are taken here, so the seeds create theirs as 3 and 4.
EmfWriter emfCanvas()
{
    EmfWriter w({0, 0, 1693, 1693}, 8);
    w.pen(1, 0, 2, Blue).select(1).brush(2, 0, Red).select(2);
    return w;
}

} // namespace

// The seeds are written record by record, a file to a statement, as the test tables are.
// clang-format off
QList<QByteArray> wmf()
{
    const QByteArray dib = packedDib(fourColours(), 24);
    // The bytes contain zeros, so the length is given: without it QByteArray would stop at the
    // first zero and keep 2 bytes of the 12.
    const QByteArray rle8 = dibHeader(4, 2, 8, 1, {Red, Blue, Green}) + QByteArray("\x04\x01\x00\x00\x00\x03\x02\x01\x02\x00\x00\x01", 12);
    const QByteArray rle4 = dibHeader(4, 2, 4, 2, {Red, Blue, Green}) + QByteArray("\x04\x11\x00\x00\x00\x03\x21\x20\x00\x01", 10);
    QList<QByteArray> seeds;
    seeds << wmfCanvas().rectangle(4, 4, 40, 40).ellipse(20, 20, 60, 60).bytes();
    seeds << wmfCanvas().placeable({0, 0, 1440, 1440}, 1440).polygon({{1, 60}, {60, 60}, {30, 1}}).polyline({{0, 0}, {63, 63}}).bytes();
    // A polygon count, the points in each, then the points: 2, then 3 and 3, then six x, y pairs.
    // The counts must match the pairs. The second triangle lies inside the first.
    seeds << wmfCanvas().words(0x0538, {2, 3, 3, 0, 0, 60, 0, 30, 60, 10, 10, 50, 10, 30, 50}).words(0x0106, {2}).bytes();
    // WMF stores the parameters of these shapes last first, so the box closes each list as bottom,
    // right, top, left: 60, 60, 4, 4.
    seeds << wmfCanvas().words(0x061C, {20, 20, 60, 60, 4, 4}).words(0x081A, {4, 32, 32, 60, 60, 60, 4, 4})
                 .words(0x0830, {4, 32, 32, 60, 60, 60, 4, 4}).words(0x0817, {4, 32, 32, 60, 60, 60, 4, 4}).bytes();
    seeds << wmfCanvas().font(-16, 204, "Arial").select(2).textColour(Blue).backColour(Green).words(0x0102, {2})
                 .words(0x012E, {24}).textOut(4, 30, "\xC6\xE8\xF0").bytes();
    // WMF records are measured in 16-bit words, so the three letters are followed by a zero byte.
    // The three tens after it are the spacings, one per letter.
    seeds << wmfCanvas().font(-16, 0, "Arial", 450).select(2)
                 .record(0x0A32, ByteWriter().u16(30).u16(4).u16(3).u16(6).u16(0).u16(0).u16(60).u16(40).raw("abc").u8(0)
                                     .u16(10).u16(10).u16(10)).bytes();
    seeds << wmfCanvas().stretchDib({0, 0, 64, 64}, {2, 2}, dib).stretchDib({0, 0, 32, 16}, {4, 2}, rle8)
                 .stretchDib({32, 32, 32, 16}, {4, 2}, rle4).bytes();
    // The last bitmap becomes a brush, the third object of the file, hence select(2).
    seeds << wmfCanvas().record(0x0940, ByteWriter().u32(0x00CC0020).u16(0).u16(0).u16(2).u16(2).u16(5).u16(5).raw(dib))
                 .record(0x0B41, ByteWriter().u32(0x008800C6).u16(2).u16(2).u16(0).u16(0).u16(30).u16(30).u16(0).u16(0).raw(dib))
                 .record(0x0D33, ByteWriter().u16(0).u16(2).u16(0).u16(0).u16(0).u16(2).u16(2).u16(9).u16(9).raw(dib))
                 .record(0x0142, ByteWriter().u16(5).u16(0).raw(dib)).select(2).rectangle(0, 0, 64, 64).bytes();
    // Deleting object 1 frees its slot, the new brush takes it, and select(1) then means the green
    // brush.
    seeds << wmfCanvas().words(0x001E, {}).words(0x0416, {32, 32, 0, 0}).words(0x0415, {20, 20, 10, 10}).words(0x0104, {7})
                 .rectangle(0, 0, 64, 64).words(0x0127, {0xFFFF}).deleteObject(1).brush(2, Green, 3).select(1)
                 .rectangle(0, 0, 64, 64).bytes();
    // The EMF it was made from carried in its comments, in two parts; clip rectangles ended by
    // selecting region 0, as Office writes them; GDI+'s padded placeable header.
    seeds << wmfCanvas().placeable({0, 0, 64, 64}, 96).paddedPlaceable().embeddedEmf(emfCanvas().rectangle(4, 4, 40, 40).bytes(), 2)
                 .words(0x0416, {32, 32, 0, 0}).words(0x012C, {0}).rectangle(0, 0, 64, 64).bytes();
    // Starts from a bare writer, so the brush is object 0 here. In this metric map mode y grows
    // upwards, hence the negative edge of the rectangle.
    seeds << WmfWriter(4).mapMode(3).windowExt(2540, 2540).words(0x020F, {-10, 10}).words(0x0410, {1, 2, 1, 2})
                 .brush(0, Red).select(0).rectangle(0, 0, 1000, -1000).record(0x041F, ByteWriter().colour(Blue).u16(5).u16(5)).bytes();
    return seeds;
}

QList<QByteArray> emf()
{
    const QByteArray dib = packedDib(fourColours(), 24);
    QList<QByteArray> seeds;
    seeds << emfCanvas().rectangle(4, 4, 40, 40).ellipse(20, 20, 60, 60).ints(44, {4, 4, 60, 60, 10, 10}).bytes();
    seeds << emfCanvas().poly(3, {{1, 60}, {60, 60}, {30, 1}}).poly(86, {{1, 1}, {60, 1}, {30, 60}})
                 .poly(87, {{0, 0}, {63, 63}}).poly(85, {{0, 0}, {20, 60}, {40, 0}, {63, 63}}).bytes();
    seeds << emfCanvas().polyPoly(91, {QPolygon({{0, 0}, {60, 0}, {30, 60}}), QPolygon({{10, 10}, {50, 10}, {30, 50}})})
                 .polyPoly(90, {QPolygon{QPoint(0, 63), QPoint(63, 0)}, QPolygon{QPoint(0, 0), QPoint(63, 63)}}).ints(19, {2}).bytes();
    seeds << emfCanvas().ints(47, {4, 4, 60, 60, 60, 32, 32, 4}).ints(46, {4, 4, 60, 60, 60, 32, 32, 4}).ints(57, {2})
                 .ints(45, {4, 4, 60, 60, 60, 32, 32, 4}).moveTo(0, 0).ints(55, {4, 4, 60, 60, 60, 32, 32, 4})
                 .record(41, ByteWriter().i32(32).i32(32).u32(20).f32(0).f32(270)).bytes();
    // The first path is painted, the second becomes the clip: the last rectangle covers the whole
    // canvas but shows only inside 10 to 30.
    seeds << emfCanvas().record(59, {}).moveTo(4, 60).lineTo(60, 60).poly(88, {{60, 4}, {4, 4}, {4, 60}}).record(61, {})
                 .record(60, {}).record(63, QByteArray(16, '\0')).record(59, {}).rectangle(10, 10, 30, 30).record(60, {})
                 .ints(67, {1}).rectangle(0, 0, 64, 64).bytes();
    // Turns by 45 degrees and moves 32 to the right. Corner (0, 30) lands at (-21 + 32, 21) = (11,
    // 21); without the move it would fall left of the canvas.
    seeds << emfCanvas().worldTransform(0.7f, 0.7f, -0.7f, 0.7f, 32, 0).rectangle(0, 0, 30, 30)
                 .record(36, ByteWriter().f32(1).f32(0).f32(0).f32(1).f32(5).f32(5).u32(3)).ellipse(0, 0, 20, 20).bytes();
    // A window of 1000 is mapped onto a viewport of 64, so 100 to 900 lands at 6.4 to 57.6.
    seeds << emfCanvas().ints(17, {8}).ints(9, {1000, 1000}).ints(11, {64, 64}).ints(10, {0, 0}).ints(12, {0, 0})
                 .rectangle(100, 100, 900, 900).ints(17, {3}).rectangle(0, 0, 500, -500).ints(33, {}).ints(34, {-1}).bytes();
    seeds << emfCanvas().font(3, -16, QStringLiteral("Arial"), 204).select(3).textColour(Blue).backColour(Green)
                 .ints(18, {2}).ints(22, {24}).textOutW(4, 30, QStringLiteral("Жук"), {12, 12, 12}).textOutA(4, 50, "\xC6")
                 .bytes();
    // The pixels start at 40, right after the header, as 24-bit bitmaps here have no colour table.
    // The last blit paints with the brush alone and so carries no bitmap.
    seeds << emfCanvas().stretchDiBits({0, 0, 64, 64}, {2, 2}, dib, 40).stretchDiBits({0, 0, 16, 16}, {2, 2}, dib, 40, 0x008800C6)
                 .record(76, ByteWriter().zeros(16).i32(10).i32(10).i32(40).i32(40).u32(0x00F00021).zeros(8 + 24 + 4 + 4 + 16))
                 .bytes();
    // The region data is 48 bytes: four 4-byte fields, 16 zeros and one rectangle of 16. Handles
    // with the top bit set are stock objects, which no record creates.
    seeds << emfCanvas().record(95, ByteWriter().u32(4).zeros(16).u32(0x00010000 | 0x0200).u32(6).u32(0).colour(Green).u32(0).u32(0))
                 .select(4).moveTo(0, 0).lineTo(63, 63).select(0x80000005).select(0x80000008).deleteObject(4)
                 .ints(30, {0, 0, 32, 32}).ints(29, {5, 5, 10, 10})
                 .record(75, ByteWriter().u32(48).u32(5).u32(32).u32(1).u32(1).u32(16).zeros(16).i32(0).i32(0).i32(20).i32(20))
                 .rectangle(0, 0, 64, 64).record(15, ByteWriter().i32(3).i32(3).colour(Blue)).bytes();
    // Blits with alpha, a transparent colour, a mask, onto a parallelogram; gradients, regions,
    // PolyDraw, the short text records, the path's flattening and widening, a mono brush.
    const QByteArray alpha = alphaDib(2, 2, {0xFFFF0000, 0, 0x80000080, 0xFFFFFFFF}, true);
    // Rows are padded to 4 bytes, so two rows take 8. Two colours of 4 bytes follow the 40-byte
    // header, which gives the pixel offset 48 passed below.
    const QByteArray mask = dibHeader(2, 2, 1, 0, {0xFF000000, 0xFFFFFFFF}) + QByteArray("\0\0\0\0\x80\0\0\0", 8);
    seeds << emfCanvas().blit(114, {0, 0, 64, 64}, 0x01FF0000, {0, 0, 2, 2}, alpha, 52).blit(116, {0, 0, 32, 32}, 0x0000FF00, {0, 0, 2, 2}, dib, 40)
                 .maskBlt({4, 4, 2, 2}, 0xAA000000u | 0x00CC0020, dib, 40, mask, 48)
                 .plgBlt(QPolygon{{64, 0}, {64, 64}, {0, 0}}, {2, 2}, dib, 40, mask, 48).bytes();
    // Gradient meshes refer to their vertices by index. PolyDraw needs one type per point: a move,
    // a line, three Bézier points that belong together, and a line that also closes the figure (2
    // | 1).
    seeds << emfCanvas().gradientFill(0, {{{0, 0}, Red}, {{64, 32}, Blue}}, {{0, 1}})
                 .gradientFill(2, {{{0, 32}, Red}, {{64, 32}, Green}, {{0, 64}, Blue}}, {{0, 1, 2}})
                 .fillRegion(2, {{0, 0, 10, 10}, {20, 20, 10, 10}}).frameRegion(1, {{30, 30, 20, 20}}, 2, 3).paintRegion({{50, 0, 8, 8}})
                 .polyDraw(QPolygon{{4, 4}, {60, 4}, {60, 30}, {40, 60}, {20, 60}, {4, 60}}, {6, 2, 4, 4, 4, 2 | 1}).bytes();
    // Offsets inside a record count from its start, including the 8 bytes of type and size. The
    // brush's header is thus at 8 + 24 = 32 and its pixels 40 bytes later, at 72; a field added
    // before them shifts both.
    seeds << emfCanvas().font(3, -16, QStringLiteral("Arial"), 204).select(3)
                 .record(108, ByteWriter().i32(4).i32(30).u32(3).u32(0x300).u32(1).f32(1).f32(1).raw("abc").u8(0))
                 .record(97, ByteWriter().zeros(16).u32(1).f32(1).f32(1).u32(1).i32(4).i32(50).u32(1).u32(8 + 16 + 12 + 4 + 40)
                                 .u32(0).zeros(16).u32(0).u16(0x416).u16(0))
                 .record(59, {}).moveTo(4, 4).poly(88, {{60, 4}, {60, 60}, {4, 60}}).record(60, {}).record(65, {}).record(62, QByteArray(16, '\0'))
                 .record(59, {}).moveTo(4, 32).lineTo(60, 32).record(60, {}).record(66, {}).record(62, QByteArray(16, '\0'))
                 .record(93, ByteWriter().u32(4).u32(2).u32(8 + 24).u32(40).u32(8 + 24 + 40).u32(8).raw(dibHeader(2, 2, 1, 0, {}))
                                 .u32(0).u32(0x80)).select(4).rectangle(0, 0, 64, 64).bytes();
    // EMF+ drawing in comments: objects, shapes, transforms, clipping, text, a metafile inside.
    const auto plus = [](const EmfPlusWriter &records) { return EmfWriter({0, 0, 1693, 1693}, 8).record(70, records.comment()).bytes(); };
    // Two UTF-16 units in 4 bytes; the font name and the drawn string both give the length as 2,
    // in units and not bytes.
    const QByteArray utf16 = QByteArray::fromHex("41004a04");
    const QByteArray font = ByteWriter().u32(0xDBC01002).f32(12).u32(2).i32(1).u32(0).u32(2).raw(utf16);
    const QByteArray drawString = ByteWriter().u32(0xFF0000FF).u32(9).u32(2).f32(2).f32(2).f32(60).f32(20).raw(utf16);
    const QByteArray inner = emfCanvas().rectangle(4, 4, 40, 40).bytes();
    // The inner file's size is taken from the file itself, so the two agree if the inner drawing
    // changes.
    const QByteArray image = ByteWriter().u32(0xDBC01002).u32(2).u32(3).u32(std::uint32_t(inner.size())).raw(inner);
    // Three corners place the image: (0, 0), (32, 0) and (0, 32), half the size of the 64 by 64
    // source.
    const QByteArray points = ByteWriter().u32(0).i32(2).f32(0).f32(0).f32(64).f32(64).u32(3).f32(0).f32(0).f32(32).f32(0).f32(0).f32(32);
    seeds << plus(EmfPlusWriter().header().solidBrush(1, 0xFF00FF00).path(2, {{1, 60}, {60, 60}, {30, 1}}, true).fillPath(2, 1)
                      .pen(3, 3, 0xFF0000FF, 1).drawPath(2, 3).drawLines(3, {{0, 0}, {63, 63}, {0, 63}}).fillEllipse(0x80FF0000, {8, 8, 40, 30})
                      .endOfFile());
    // restore(1) matches save(1) and drops the turn and the first clip. The second clip then cuts
    // a 10 by 10 hole out of the blue fill.
    seeds << plus(EmfPlusWriter().header().save(1).worldTransform(QTransform(0.7, 0.7, -0.7, 0.7, 32, 0)).pageTransform(6, 0.5f)
                      .clipRect({0, 0, 40, 40}, 1).fillRect(0xFFFF0000, {0, 0, 30, 30}).restore(1).clipRect({10, 10, 10, 10}, 4)
                      .fillRect(0xFF0000FF, {0, 0, 64, 64}).getDc().endOfFile());
    // The low byte of a record's flags names the object it uses: 0x8004 draws with font 4, and its
    // top bit says the data opens with a colour instead of a brush number.
    seeds << plus(EmfPlusWriter().header().object(4, 6, font).record(0x401C, 0x8004, drawString).object(5, 5, image)
                      .record(0x401B, 5, points).endOfFile());
    return seeds;
}

// clang-format on

} // namespace metafileseeds
