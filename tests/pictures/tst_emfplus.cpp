// SPDX-License-Identifier: GPL-3.0-or-later
// EMF+ records (GDI+ drawing carried in an enhanced metafile's comments): what they draw,
// how they stand beside the plain records, and that damage to them stays harmless.
#include "pictures/metafile/messages.h"
#include "pictures/metafile/metafile.h"
#include "tests/support/emfpluswriter.h"
#include "tests/support/emfwriter.h"
#include "tests/support/pictureprobe.h"

#include <QTest>

namespace {

// Type of the plain EMF comment record, which players without EMF+ support skip; the whole EMF+
// stream travels as its data.
constexpr std::uint32_t Comment = 70;
// Alpha is the top byte, 0xFF for opaque, as the EMF+ records and objects store their colours.
constexpr QRgb ArgbRed = 0xFFFF0000, ArgbGreen = 0xFF00FF00, ArgbBlue = 0xFF0000FF;

// A one-inch picture (96 × 96) carrying these EMF+ records, then the plain records of plain.
QByteArray picture(const EmfPlusWriter &plus, EmfWriter plain = EmfWriter())
{
    // The outer file gets a single record of its own, the comment; header and end record come from
    // the writer.
    EmfWriter w;
    w.record(Comment, plus.comment());
    // The plain records come after the comment, as GDI+ writes them.
    QByteArray bytes = w.bytes();
    const QByteArray rest = plain.bytes();
    // Both writers frame their records with a header of 108 bytes and an end record of 20. These
    // sizes must follow the writer if its framing changes.
    const qsizetype plainRecords = 108, end = 20;
    // Only the middle of plain is taken, since a second header or an early end record would spoil
    // the file. It goes in just before the outer end record; a plain without records of its own
    // gives a length of 0 and adds nothing.
    bytes.insert(bytes.size() - end, rest.mid(plainRecords, rest.size() - plainRecords - end));
    patchU32(bytes, 48, std::uint32_t(bytes.size())); // the header's file size
    return bytes;
}

// A blue square in the right half, in plain records.
EmfWriter blueSquareOnTheRight()
{
    EmfWriter w;
    // The square's centre is (75, 45), which draws_data() probes to tell whether the plain records
    // were played. The red EMF+ squares in those rows end at 40, so the two cannot cover each
    // other.
    w.pen(1, 5, 0, 0).select(1).brush(2, 0, Blue).select(2).rectangle(60, 30, 90, 60);
    return w;
}

// A picture of a red square, itself a metafile, as an EMF+ image object; cut short, it
// ends inside a blue square drawn after the red one.
enum class Inner { Whole, CutShort };
QByteArray metafileImage(Inner kind = Inner::Whole)
{
    EmfWriter inner;
    inner.pen(1, 5, 0, 0).select(1).brush(2, 0, Red).select(2).rectangle(10, 10, 50, 50);
    if (kind == Inner::CutShort)
        inner.brush(3, 0, Blue).select(3).rectangle(50, 50, 90, 90);
    // Chopping 20 bytes takes off the end record, 8 more cut into the last rectangle record. That
    // record is 24 bytes long and keeps 16, so the size it declares runs past the data, while the
    // red square before it is intact.
    const QByteArray emf = kind == Inner::CutShort ? inner.bytes().chopped(20 + 8) : inner.bytes();
    // The size written is that of the shortened bytes, so the image object is whole in itself and
    // only the picture within it breaks off.
    return ByteWriter().u32(0xDBC01002).u32(2).u32(3).u32(std::uint32_t(emf.size())).raw(emf);
}

// DrawImagePoints: the whole 96-unit source onto the parallelogram through three points.
QByteArray drawImagePoints(QPointF topLeft, QPointF topRight, QPointF bottomLeft)
{
    ByteWriter w;
    w.u32(0).i32(2).f32(0).f32(0).f32(96).f32(96).u32(3);
    // The order of the corners matters: the fourth is implied as topRight + bottomLeft - topLeft.
    // With (0, 0), (48, 0) and (0, 48) the 96 units shrink to half size.
    for (const QPointF p : {topLeft, topRight, bottomLeft})
        w.f32(float(p.x())).f32(float(p.y()));
    return w;
}

} // namespace

class TestEmfPlus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test finds a test's table by the suffix _data, so the two names must stay in step.
    void draws_data();
    void draws();
    void stringIsDrawnInItsBox();
    void embeddedPictureCutShortCutsTheOuterShort();
    void cutAnywhereStaysClean_data();
    void cutAnywhereStaysClean();
    void damagedRecordSizesStayInside();
};

void TestEmfPlus::draws_data()
{
    // clang-format off
    QTest::addColumn<QByteArray>("data");
    // All rows but the GetDC one also probe a point that must stay empty, which catches drawing
    // that spills over or lands in the wrong place.
    QTest::addColumn<QList<Probe>>("probes");

    QTest::newRow("rectangle filled with a colour")
        << picture(EmfPlusWriter().header().fillRect(ArgbRed, {10, 10, 40, 40}).endOfFile())
        << QList<Probe>{{{30, 30}, Red}, {{60, 60}, Nothing}};
    // (15, 20) lies within the triangle's bounding box but outside the triangle, which at y = 20
    // spans only x 45 to 55.
    QTest::newRow("path filled with a brush object")
        << picture(EmfPlusWriter().header().solidBrush(1, ArgbGreen).path(2, {{10, 90}, {90, 90}, {50, 10}}, true)
                       .fillPath(2, 1).endOfFile())
        << QList<Probe>{{{50, 70}, Green}, {{15, 20}, Nothing}};
    QTest::newRow("lines drawn with a pen object")
        << picture(EmfPlusWriter().header().pen(3, 4, ArgbBlue).drawLines(3, {{10, 50}, {90, 50}}).endOfFile())
        << QList<Probe>{{{50, 50}, Blue}, {{50, 40}, Nothing}};
    QTest::newRow("path stroked with a pen object")
        << picture(EmfPlusWriter().header().pen(3, 4, ArgbBlue).path(2, {{50, 10}, {50, 90}}, false).drawPath(2, 3).endOfFile())
        << QList<Probe>{{{50, 50}, Blue}, {{40, 50}, Nothing}};
    // (13, 13) is within the bounding box, but about 52 from the centre (50, 50), beyond the
    // radius of 40.
    QTest::newRow("ellipse")
        << picture(EmfPlusWriter().header().fillEllipse(ArgbGreen, {10, 10, 80, 80}).endOfFile())
        << QList<Probe>{{{50, 50}, Green}, {{13, 13}, Nothing}};
    QTest::newRow("world transform moves what follows")
        << picture(EmfPlusWriter().header().worldTransform(QTransform::fromTranslate(40, 40)).fillRect(ArgbRed, {0, 0, 20, 20}).endOfFile())
        << QList<Probe>{{{50, 50}, Red}, {{10, 10}, Nothing}};
    // 10 × 96 / 25.4 = 37.8 pixels, so the probes at 35 and 41 stand on either side of the edge.
    // Were the unit ignored, the square would end at 10.
    QTest::newRow("page in millimetres: 10 mm are 38 pixels")
        << picture(EmfPlusWriter().header().pageTransform(6, 1).fillRect(ArgbRed, {0, 0, 10, 10}).endOfFile())
        << QList<Probe>{{{35, 35}, Red}, {{41, 41}, Nothing}};
    // If restore did nothing, the square would cover x 50 to 70 and the second probe would find
    // red.
    QTest::newRow("restore brings back the saved transform")
        << picture(EmfPlusWriter().header().save(7).worldTransform(QTransform::fromTranslate(50, 0)).restore(7)
                       .fillRect(ArgbRed, {0, 0, 20, 20}).endOfFile())
        << QList<Probe>{{{10, 10}, Red}, {{60, 10}, Nothing}};
    QTest::newRow("clip rectangle keeps the fill to its left")
        << picture(EmfPlusWriter().header().clipRect({0, 0, 30, 96}, 0).fillRect(ArgbRed, {0, 0, 96, 96}).endOfFile())
        << QList<Probe>{{{20, 50}, Red}, {{60, 50}, Nothing}};
    QTest::newRow("clip excluding a rectangle leaves a hole")
        << picture(EmfPlusWriter().header().clipRect({30, 30, 30, 30}, 4).fillRect(ArgbRed, {0, 0, 96, 96}).endOfFile())
        << QList<Probe>{{{10, 10}, Red}, {{45, 45}, Nothing}};
    QTest::newRow("plain records after the EMF+ header are its fallback, not drawn")
        << picture(EmfPlusWriter().header().fillRect(ArgbRed, {0, 0, 40, 40}), blueSquareOnTheRight())
        << QList<Probe>{{{20, 20}, Red}, {{75, 45}, Nothing}};
    QTest::newRow("after GetDC the plain records draw")
        << picture(EmfPlusWriter().header().fillRect(ArgbRed, {0, 0, 40, 40}).getDc(), blueSquareOnTheRight())
        << QList<Probe>{{{20, 20}, Red}, {{75, 45}, Blue}};
    // One such record gives up the whole EMF+ side: even the red square that came before it must
    // be missing. Should this record type ever be drawn, the row needs another.
    QTest::newRow("an EMF+ record we do not draw: the plain records instead")
        << picture(EmfPlusWriter().header().fillRect(ArgbRed, {0, 0, 40, 40}).record(0x4039, 0, {}), blueSquareOnTheRight())
        << QList<Probe>{{{20, 20}, Nothing}, {{75, 45}, Blue}};
    // Both pieces carry the continuation flag 0x8000, the same type and slot 4, and the total size
    // of 12. Splitting at 6 puts the break inside a four-byte field, so the pieces must be joined
    // before they are read.
    QTest::newRow("an object in two pieces")
        << picture(EmfPlusWriter().header()
                       .record(0x4008, 0x8000 | 0x0100 | 4, ByteWriter().u32(12).raw(EmfPlusWriter::solidBrushData(ArgbGreen).left(6)))
                       .record(0x4008, 0x8000 | 0x0100 | 4, ByteWriter().u32(12).raw(EmfPlusWriter::solidBrushData(ArgbGreen).mid(6)))
                       .path(2, {{10, 10}, {60, 10}, {60, 60}, {10, 60}}, true).fillPath(2, 4).endOfFile())
        << QList<Probe>{{{30, 30}, Green}, {{80, 80}, Nothing}};
    // A 2 × 1 bitmap of 32-bit ARGB pixels, red then green, drawn into a 40 × 20 rectangle.
    const QByteArray bitmap = ByteWriter().u32(0xDBC01002).u32(1).i32(2).i32(1).i32(8).u32(0x0026200A).u32(0)
                                  .u32(0xFFFF0000).u32(0xFF00FF00);
    // Each source pixel becomes 20 × 20: red from x 10 to 30, green from 30 to 50, both from y 10
    // to 30. The probes keep away from x = 30, where smoothing may blend the two.
    QTest::newRow("a bitmap drawn into a rectangle")
        << picture(EmfPlusWriter().header().object(6, 5, bitmap)
                       .record(0x401A, 6, ByteWriter().u32(0).i32(2).f32(0).f32(0).f32(2).f32(1).f32(10).f32(10).f32(40).f32(20))
                       .endOfFile())
        << QList<Probe>{{{15, 20}, Red}, {{45, 20}, Green}, {{60, 20}, Nothing}, {{15, 40}, Nothing}};
    // The inner square from 10 to 50 lands on 5 to 25. At full size it would cover (40, 40), which
    // must be empty.
    QTest::newRow("a metafile inside, drawn as an image at half its size")
        << picture(EmfPlusWriter().header().object(5, 5, metafileImage())
                       .record(0x401B, 5, drawImagePoints({0, 0}, {48, 0}, {0, 48})).endOfFile())
        << QList<Probe>{{{15, 15}, Red}, {{40, 40}, Nothing}};
    // clang-format on
}

void TestEmfPlus::draws()
{
    QFETCH(QByteArray, data);
    QFETCH(QList<Probe>, probes);
    const QString problems = renderProblems(data, probes);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestEmfPlus::stringIsDrawnInItsBox()
{
    // A font of 20 pixels, its face's name in UTF-16; "WW" in blue in the box at (20, 30).
    const QString face = QStringLiteral("DejaVu Sans");
    ByteWriter font;
    // The length counts UTF-16 units, not bytes: 11 for this name, which takes 22 bytes.
    font.u32(0xDBC01002).f32(20).u32(2).i32(0).u32(0).u32(std::uint32_t(face.size()));
    for (const QChar c : face)
        font.u16(c.unicode());
    ByteWriter string;
    // The first field is the colour itself because the record's flags below include 0x8000; the 4
    // beside it is the font's slot. The count of 2 must match the characters written at the end.
    string.u32(ArgbBlue).u32(0xFFFFFFFF).u32(2).f32(20).f32(30).f32(70).f32(30).u16(u'W').u16(u'W');
    const QByteArray data =
        picture(EmfPlusWriter().header().object(4, 6, font).record(0x401C, 0x8000 | 4, string).endOfFile());
    const metafile::Picture drawn = metafile::render(data);
    QVERIFY2(drawn.error.isEmpty(), qPrintable(drawn.error));
    QVERIFY(hasColourIn(drawn.image, QRect(20, 30, 40, 25), Blue));
    // The box starts at (20, 30); this strip and the next stop two pixels short of it to allow for
    // soft edges. A string set with its baseline, not its top, at y = 30 would show up here.
    QVERIFY(!hasColourIn(drawn.image, QRect(0, 0, 96, 28), Blue));
    QVERIFY(!hasColourIn(drawn.image, QRect(0, 0, 18, 96), Blue));
}

// The outer picture plays to its end, but what it shows of the inner one is only a part.
void TestEmfPlus::embeddedPictureCutShortCutsTheOuterShort()
{
    // The three points draw the inner picture at its own size, so its coordinates hold in the
    // outer one too.
    const auto outer = [](Inner kind) {
        return metafile::render(picture(EmfPlusWriter()
                                            .header()
                                            .object(5, 5, metafileImage(kind))
                                            .record(0x401B, 5, drawImagePoints({0, 0}, {96, 0}, {0, 96}))
                                            .endOfFile()));
    };
    // The whole picture is the control: it shows that the notice below comes from the cut alone.
    const metafile::Picture whole = outer(Inner::Whole);
    QVERIFY2(whole.error.isEmpty(), qPrintable(whole.error));
    QCOMPARE(whole.notice, QString());

    const metafile::Picture cut = outer(Inner::CutShort);
    QVERIFY2(cut.error.isEmpty(), qPrintable(cut.error));
    // Damage inside the image is no error, as something was drawn, but the outer picture must pass
    // it on as a notice.
    QCOMPARE(cut.notice, metafile::messages::brokenAfterDrawing());
    const QString problems = checkProbes(cut.image, {{{30, 30}, Red}, {{70, 70}, Nothing}});
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestEmfPlus::cutAnywhereStaysClean_data()
{
    // clang-format off
    draws_data();
    // clang-format on
}

void TestEmfPlus::cutAnywhereStaysClean()
{
    // The probes are left unread, since they hold only for the whole picture; a cut one may lack
    // what they look for.
    QFETCH(QByteArray, data);
    const QString problems = cutProblems(data, 3);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestEmfPlus::damagedRecordSizesStayInside()
{
    // Each EMF+ record's size and data size in turn set to what lies past its comment:
    // a clean picture or reason each time.
    const QByteArray whole = picture(EmfPlusWriter()
                                         .header()
                                         .solidBrush(1, ArgbGreen)
                                         .path(2, {{10, 90}, {90, 90}, {50, 10}}, true)
                                         .fillPath(2, 1)
                                         .pen(3, 4, ArgbBlue)
                                         .drawLines(3, {{10, 50}, {90, 50}})
                                         .endOfFile());
    // Past the header of 108 come the comment's type and size (8), then its data size and the EMF+
    // signature (8).
    const qsizetype firstRecord = 108 + 8 + 8;
    // Going through the words one by one reaches size fields without walking the records, and
    // overwrites types, flags and data on the way. The bound spares the end record.
    for (qsizetype at = firstRecord; at + 12 <= whole.size() - 20; at += 4) {
        // 0 would keep a reader from advancing, 11 is one less than an EMF+ record's header,
        // 0x7FFFFFFF overflows a signed sum, and 0xFFFFFFFF is -1 when read as signed.
        for (const std::uint32_t value : {0u, 11u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            // A fresh copy each time, so that exactly one word is damaged.
            QByteArray damaged = whole;
            patchU32(damaged, at, value);
            const metafile::Picture result = metafile::render(damaged);
            // Exactly one of image and error must be present: neither both nor none passes. The
            // message gives the offset of the damaged word.
            QVERIFY2(result.image.isNull() != result.error.isEmpty(), qPrintable(QString::number(at)));
        }
    }
}

QTEST_MAIN(TestEmfPlus)
#include "tst_emfplus.moc"
