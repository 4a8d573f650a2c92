// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QTest>

// The icon is compiled in; these checks fail when the resource is not linked into the program
// or a PNG is regenerated at the wrong size or with too many colours.
class TestAppIcon : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void windowIconHasEverySize_data();
    void windowIconHasEverySize();
    void windowIconListsTheWindowManagersSizes();
    void sixteenColourPicture();
};

void TestAppIcon::initTestCase()
{
    setUpApplication(*qApp);
}

void TestAppIcon::windowIconHasEverySize_data()
{
    // clang-format off
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("drawn");
    // The sizes it has, and between them the next larger picture scaled down.
    QTest::newRow("16 px") << 16 << 16;
    QTest::newRow("32 px") << 32 << 32;
    QTest::newRow("48 px") << 48 << 48;
    QTest::newRow("24 px, from 32") << 24 << 24;
    QTest::newRow("20 px, from 32") << 20 << 20;
    // Larger than any: the largest, as it is.
    QTest::newRow("64 px, the 48 one") << 64 << 48;
    // clang-format on
}

void TestAppIcon::windowIconHasEverySize()
{
    QFETCH(int, size);
    QFETCH(int, drawn);
    const QIcon icon = QApplication::windowIcon();
    QCOMPARE(icon.actualSize(QSize(size, size)), QSize(drawn, drawn));
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(image.size(), QSize(drawn, drawn));
    // The corners are transparent and the middle of the picture is not.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(drawn / 2, drawn / 3)), 255);
}

void TestAppIcon::windowIconListsTheWindowManagersSizes()
{
    // Every size the window icon lists is decoded and sent to the X server as the window is
    // created: only those window managers draw. The large ones are the icon theme's, for launchers.
    QCOMPARE(QApplication::windowIcon().availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
}

void TestAppIcon::sixteenColourPicture()
{
    QImage image(QStringLiteral(":/icons/tavrin-32x32-16colours.png"));
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QVERIFY2(image.colorCount() <= 16, qPrintable(QString::number(image.colorCount())));
    QVERIFY(image.colorCount() >= 4);
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
