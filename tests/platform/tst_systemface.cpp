// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's font named by its face: the face Qt itself falls back on for a generic
// family, in the same size and style; a font named by its face comes back unchanged.
#include "platform/look/systemface.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

class TestSystemFace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void genericFamilies_data();
    void genericFamilies();
    void namedFacesUnchanged_data();
    void namedFacesUnchanged();
};

void TestSystemFace::genericFamilies_data()
{
    // clang-format off
    QTest::addColumn<QFont>("font");
    QTest::newRow("Qt's plain desktop font") << QFont(QStringLiteral("Sans Serif"), 9);
    QTest::newRow("sans serif, bold and italic") << QFont(QStringLiteral("Sans Serif"), 12, QFont::Bold, true);
    QTest::newRow("serif") << QFont(QStringLiteral("Serif"), 10);
    QTest::newRow("monospace") << QFont(QStringLiteral("Monospace"), 11);
    QTest::newRow("named in lower case") << QFont(QStringLiteral("sans serif"), 9);
    // clang-format on
}

void TestSystemFace::genericFamilies()
{
    QFETCH(QFont, font);
    const QFont named = withSystemFace(font);
    QVERIFY2(named.family() != font.family(), qPrintable(named.family()));
    // The face Qt draws the generic family in, found by its own sorting of the fonts.
    const QFontInfo drawn(font);
    const QFontInfo drawnNamed(named);
    QCOMPARE(named.family(), drawn.family());
    QCOMPARE(drawnNamed.family(), drawn.family());
    QCOMPARE(drawnNamed.pixelSize(), drawn.pixelSize());
    QCOMPARE(drawnNamed.weight(), drawn.weight());
    QCOMPARE(drawnNamed.italic(), drawn.italic());
    QCOMPARE(drawnNamed.styleName(), drawn.styleName());
    QCOMPARE(named.pointSizeF(), font.pointSizeF());
}

void TestSystemFace::namedFacesUnchanged_data()
{
    // clang-format off
    QTest::addColumn<QFont>("font");
    QTest::newRow("Liberation Sans") << QFont(QStringLiteral("Liberation Sans"), 13);
    QTest::newRow("DejaVu Sans, bold") << QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold);
    QTest::newRow("a family no font has") << QFont(QStringLiteral("No Such Face Anywhere"), 9);
    // clang-format on
}

void TestSystemFace::namedFacesUnchanged()
{
    QFETCH(QFont, font);
    QCOMPARE(withSystemFace(font), font);
}

QTEST_MAIN(TestSystemFace)
#include "tst_systemface.moc"
