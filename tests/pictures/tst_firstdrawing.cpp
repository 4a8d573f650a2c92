// SPDX-License-Identifier: GPL-3.0-or-later
// The first picture drawn in a process is the same as every later drawing of it. The first
// text in a script sets up that script's fonts, which takes a good part of a second; what a
// picture may paint is therefore counted in work, never in the time its drawing happens to
// take. This process draws nothing before its one test.
#include "pictures/metafile/metafile.h"
#include "tests/support/emfpluswriter.h"
#include "tests/support/emfwriter.h"

#include <QTest>

class TestFirstDrawing : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstDrawingEqualsTheNext();
    void firstEmfPlusStringEqualsTheNext();
};

void TestFirstDrawing::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

void TestFirstDrawing::firstDrawingEqualsTheNext()
{
    // Text in some two hundred scripts and blocks, then shapes that take most of the time a
    // picture may: 1280 × 1024, four polygons of 3000 points zigzagging across 400 rows.
    EmfWriter w({0, 0, 33867, 27093});
    w.font(1, -14, QStringLiteral("DejaVu Sans"), 204).select(1).ints(18, {1}).textColour(0xFF0000FF);
    // A control character, which only a font loaded for a later character would draw, in
    // text centred on its point, so that its width shows.
    w.ints(22, {6}).textOutW(640, 4, QStringLiteral("\u0000\u5F00")).ints(22, {0});
    QString text;
    for (int c = 0x100; c < 0xFFF0; c += 97)
        if (!QChar::isSurrogate(char32_t(c)))
            text += QChar(c);
    for (qsizetype i = 0; i < text.size(); i += 40)
        w.textOutW(4, int(20 + i / 2), text.mid(i, 40));
    w.pen(2, 5, 0, 0).select(2).brush(3, 0, 0xFF00FF00).select(3);
    quint32 seed = 1;
    for (int k = 0; k < 4; ++k) {
        QPolygon zigzag;
        for (int i = 0; i < 3000; ++i) {
            seed = seed * 1103515245 + 12345;
            zigzag << QPoint(int((seed >> 8) % 1280), i % 2 ? 550 : 150);
        }
        w.poly(3, zigzag);
    }
    const QByteArray bytes = w.bytes();

    const metafile::Picture first = metafile::render(bytes);
    const metafile::Picture second = metafile::render(bytes);
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QCOMPARE(first.notice, QString());
    QCOMPARE(second.notice, QString());
    QVERIFY(first.image == second.image);
}

void TestFirstDrawing::firstEmfPlusStringEqualsTheNext()
{
    // An EMF+ string in a font of its own, so that its first drawing is the first in this
    // font: a control character before a character of a fallback font, in a box as wide
    // as the string, its width measured.
    const QString face = QStringLiteral("Шрифт, которого нет");
    ByteWriter font;
    font.u32(0xDBC01002).f32(12).u32(2).i32(1).u32(0).u32(std::uint32_t(face.size()));
    for (const QChar c : face)
        font.u16(c.unicode());
    ByteWriter string;
    string.u32(0xFF0000FF).u32(0xFFFFFFFF).u32(3).f32(2).f32(2).f32(0).f32(0).u16(0).u16(0x5F00).u16(u'W');
    EmfWriter w;
    w.record(70, EmfPlusWriter().header().object(4, 6, font).record(0x401C, 0x8000 | 4, string).endOfFile().comment());
    const metafile::Picture first = metafile::render(w.bytes());
    const metafile::Picture second = metafile::render(w.bytes());
    QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    QVERIFY(first.image == second.image);
}

QTEST_MAIN(TestFirstDrawing)
#include "tst_firstdrawing.moc"
