// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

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
    void windowIconHoldsNoLauncherSizes();
    void sixteenColourPicture();
};

void TestAppIcon::initTestCase()
{
    setUpApplication(*qApp);
}

void TestAppIcon::windowIconHasEverySize_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64})
        QTest::addRow("%d px", size) << size;
}

void TestAppIcon::windowIconHasEverySize()
{
    QFETCH(int, size);
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    // The corners are transparent and the middle of the picture is not.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 3)), 255);
}

void TestAppIcon::windowIconHoldsNoLauncherSizes()
{
    // Every size of the window icon is decoded and sent to the X server at start; the large
    // ones are the icon theme's, for launchers.
    for (const QSize &size : QApplication::windowIcon().availableSizes())
        QVERIFY2(size.width() <= 64 && size.height() <= 64, qPrintable(QStringLiteral("%1 px").arg(size.width())));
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
