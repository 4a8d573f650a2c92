// SPDX-License-Identifier: GPL-3.0-or-later
// What the program loads and creates before the user does anything: the main window, and
// nothing that can wait for first use.
#include "app/application.h"
#include "app/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/settingsstore.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace {

// The image-format plugins this process has mapped.
QStringList mappedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int at = line.indexOf("/imageformats/");
        if (at >= 0 && !plugins.contains(QString::fromUtf8(line.mid(at))))
            plugins.append(QString::fromUtf8(line.mid(at)));
    }
    return plugins;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startsWithTheMainWindowAlone();
    void standardIconsAreReadWhenFirstDrawn();
    void aPictureLoadsItsFormat();
    void theDesktopFontIsNamedByItsFace();
};

void TestStartup::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // The desktop's font as Qt's plain theme on X11 and Wayland gives it (the test
    // platform's own is already named by its face).
    QApplication::setFont(QFont(QStringLiteral("Sans Serif"), 9));
    setUpApplication(*qApp);
}

void TestStartup::startsWithTheMainWindowAlone()
{
    QtDialogs dialogs;
    QtSettingsStore settings;
    MainWindow window(dialogs, settings);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Every control painted once, as on the screen.
    QVERIFY(!window.grab().isNull());

    QCOMPARE(mappedImagePlugins(), QStringList());
    QStringList others;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top != &window && !qobject_cast<QMenu *>(top))
            others.append(QString::fromLatin1(top->metaObject()->className()));
    }
    QCOMPARE(others, QStringList());
}

void TestStartup::standardIconsAreReadWhenFirstDrawn()
{
    auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
    QVERIFY(style);
    for (const QStyle::StandardPixmap kind :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton}) {
        const QImage deferred = style->standardIcon(kind).pixmap(QSize(32, 32)).toImage();
        QVERIFY(!deferred.isNull());
        QCOMPARE(deferred, style->baseStyle()->standardIcon(kind).pixmap(QSize(32, 32)).toImage());
    }
}

void TestStartup::aPictureLoadsItsFormat()
{
    // The check above sees a plugin once one is in use.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&jpeg, "JPG"));
    QVERIFY(!mappedImagePlugins().isEmpty());
}

// Qt's plain theme names the desktop's font by fontconfig's generic "Sans Serif"; the
// program names it by the face that is drawn, the same one, in the same size.
void TestStartup::theDesktopFontIsNamedByItsFace()
{
    const QFont font = QApplication::font();
    QVERIFY(font.family() != QStringLiteral("Sans Serif"));
    QCOMPARE(QFontInfo(font).family(), font.family());
    QCOMPARE(QFontInfo(font).family(), QFontInfo(QFont(QStringLiteral("Sans Serif"), 9)).family());
    QCOMPARE(font.pointSizeF(), 9.0);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
