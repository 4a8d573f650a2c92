// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"
#include "extras/backgroundpicture.h"
#include "platform/settingsstore.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/shapemarker.h"
#include "tests/support/formdriver.h"
#include "tests/support/picturefixtures.h"
#include "tests/support/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLocale>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace picturefixtures;

namespace {

// Checks what a click on the free area of the canvas does: it asks for a caption, then for a
// picture file, and lays that picture behind the controls. A test scripts the answers in
// m_form->dialogs before it clicks, then reads back the warnings, the caption and pixels from a
// grab of the canvas. The common picture files are written once into a temporary directory, while
// the form is built anew for each test and data row. Tests of broken, partly drawn or changing
// files write those themselves.
const QColor Red(200, 30, 30);
// The pixel checks expect quadrants to put Red at the top left, Green at the top right and Blue at
// the bottom left, so these values have to agree with what it paints.
const QColor Green(30, 200, 30);
const QColor Blue(30, 30, 200);

// Points of the client area, in pixels: where nothing lies, and where controls do.
const QPoint FreeArea(40, 500);
const QPoint OnLabel1(40, 20);
const QPoint OnTxtSt1(200, 20);
const QPoint OnOption1(400, 20);
// A click on the marker or on Line2 still runs the handler, unlike one on the label, the entry box
// or the option button above.
const QPoint OnShape1(700, 50);
const QPoint OnLine2(120, 360);

// The grey photo's size: odd, so that its lines need padding, and reaching past FreeArea.
const QSize GreySize(83, 517);

} // namespace

// Each row of a _data function is a run of its own with its own form, so no background, last file
// or scripted answer carries over from one row to the next.
class TestBackgroundPicture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void clickOnFreeAreaRunsTheHandler_data();
    void clickOnFreeAreaRunsTheHandler();
    void captionIsTheAnswer_data();
    void captionIsTheAnswer();
    void pictureLiesAtTopLeftAtItsOwnSize_data();
    void pictureLiesAtTopLeftAtItsOwnSize();
    void greyPhotoShowsItsLevelsAsTheyAre();
    void dialogOffersPicturesAndOpensOnTheLastChoice();
    void cancelLoadsTheLastChoiceAgain();
    void firstCancelLeavesBackgroundPlain();
    void brokenFileWarnsAndKeepsThePicture_data();
    void brokenFileWarnsAndKeepsThePicture();
    void partlyDrawnPictureShowsThenWarns_data();
    void partlyDrawnPictureShowsThenWarns();
    void newPictureErasesMarksNotTheMarker();
    void mainWindowGetsTheFocus();

private:
    void clickAt(QPoint canvasPoint);
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // Takes canvas pixels, the same coordinates as clickAt, so one point can serve for both.
    QColor shownAt(QPoint canvasPoint) const;
    Canvas *canvas() const { return m_form->window.canvas(); }

    // The directory and its files are removed with the test object. The tests share it, so one
    // that rewrites a file uses a name of its own, such as changing.png.
    QTemporaryDir m_dir;
    std::unique_ptr<FormDriver> m_form;
};

void TestBackgroundPicture::initTestCase()
{
    // A failure in initTestCase keeps the tests from running, so none of them works with missing
    // pictures.
    QVERIFY(m_dir.isValid());
    const QImage picture = quadrants(40, 30);
    // The same 40 by 30 picture goes into each format, so one set of pixel checks serves them all.
    QVERIFY(save(picture, file(QStringLiteral("small.bmp")), "BMP"));
    QVERIFY(save(picture, file(QStringLiteral("small.png")), "PNG"));
    QVERIFY(save(picture, file(QStringLiteral("small.jpg")), "JPG"));
    QVERIFY(writeFile(file(QStringLiteral("small.wmf")), quadrantsMetafile(40, 30)));
    // Big enough for its red quarter to cover the point (100, 480), which the 40 by 30 pictures
    // would not reach.
    QVERIFY(save(quadrants(2000, 1400), file(QStringLiteral("large.jpg")), "JPG"));
    // Every grey level, in steps and in smooth runs, as a grey JPEG reaching the free area.
    QImage levels(GreySize, QImage::Format_Grayscale8);
    // Bands of 32 rows alternate. Row 0 goes in steps of 37 (0, 37, 74), row 32 rises by one from
    // 96 (96, 97, 98). FreeArea lies in a smooth band, as 500 % 64 is 52, and has the level (40 +
    // 500 * 83) % 256 = 68 before JPEG compression. Rows are reached through scanLine because the
    // 83 bytes of each are padded to 84.
    for (int y = 0; y < levels.height(); ++y)
        for (int x = 0; x < levels.width(); ++x)
            levels.scanLine(y)[x] = uchar(y % 64 < 32 ? (x * 37 + y * 11) % 256 : (x + y * 83) % 256);
    QVERIFY(save(levels, file(QStringLiteral("grey.jpg")), "JPG"));
    // 20 by 20 differs from the size of the other pictures, so the size alone tells whether this
    // one is still shown.
    QImage blue(20, 20, QImage::Format_RGB32);
    blue.fill(Blue);
    QVERIFY(save(blue, file(QStringLiteral("blue.png")), "PNG"));
}

void TestBackgroundPicture::init()
{
    // The default locale holds for the whole process and is set before the form is built, so
    // widgets that take it when they are created get the Russian one.
    QLocale::setDefault(QLocale(QLocale::Russian));
    m_form = std::make_unique<FormDriver>();
}

void TestBackgroundPicture::cleanup()
{
    // Has to come before the reset, because the dialogs belong to the form.
    QCOMPARE(m_form->dialogs.problems(), QString());
    m_form.reset();
}

// A press and release as the window system delivers them: to whatever lies under the point.
void TestBackgroundPicture::clickAt(QPoint canvasPoint)
{
    // The canvas lies below the menu bar, and mapTo adds that offset. A negative y therefore
    // reaches the menu bar: -8 is 8 pixels above the canvas.
    const QPoint inWindow = canvas()->mapTo(&m_form->window, canvasPoint);
    // The overload for a QWindow lets Qt find the widget under the point. The one for a QWidget
    // would send the events straight to the widget it is given, and a label could not get in the
    // way.
    QTest::mouseClick(m_form->window.windowHandle(), Qt::LeftButton, Qt::NoModifier, inWindow);
}

QColor TestBackgroundPicture::shownAt(QPoint canvasPoint) const
{
    // grab paints the canvas together with its child controls, so this reads what is really drawn
    // and not what the stored picture holds.
    return canvas()->grab().toImage().pixelColor(canvasPoint);
}

void TestBackgroundPicture::clickOnFreeAreaRunsTheHandler_data()
{
    // clang-format off
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("runs");
    QTest::newRow("free area") << FreeArea << true;
    QTest::newRow("the shape marker") << OnShape1 << true;
    QTest::newRow("Line2") << OnLine2 << true;
    QTest::newRow("a label") << OnLabel1 << false;
    QTest::newRow("an entry box") << OnTxtSt1 << false;
    QTest::newRow("an option button") << OnOption1 << false;
    QTest::newRow("the menu bar, right of its commands") << QPoint(700, -8) << false;
    // clang-format on
}

void TestBackgroundPicture::clickOnFreeAreaRunsTheHandler()
{
    QFETCH(QPoint, point);
    QFETCH(bool, runs);
    // A hidden widget is passed over when Qt looks for what lies under the point, so the marker's
    // row would test nothing without this.
    m_form->window.panel().marker->show();
    // The handler asks for the caption first and the file second; the empty path stands for a
    // cancelled file dialog. Rows that must not run it script no answers, and the count below then
    // has to be 0.
    if (runs)
        m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("x")).expectOpenFile(QString());
    clickAt(point);
    QCOMPARE(m_form->dialogs.askedPrompts().size(), runs ? 1 : 0);
}

void TestBackgroundPicture::captionIsTheAnswer_data()
{
    // clang-format off
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("titleBar"); // what the window hands the window manager
    QTest::newRow("a word") << "Квадраты" << "Квадраты";
    // Qt would show the application's name in place of an empty title.
    QTest::newRow("cancelled: empty, and the title bar shows nothing") << "" << " ";
    // The answer is not trimmed, neither at its ends nor between its words.
    QTest::newRow("blanks kept") << "  две  площади " << "  две  площади ";
    QTest::newRow("a modified mark's placeholder, as typed") << "[*] круг" << "[*] круг";
    // clang-format on
}

void TestBackgroundPicture::captionIsTheAnswer()
{
    QFETCH(QString, answer);
    QFETCH(QString, titleBar);
    // With another caption set first, a handler that ignored an empty answer would be noticed.
    m_form->window.setWindowTitle(QStringLiteral("before"));
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), answer).expectOpenFile(QString());
    clickAt(FreeArea);
    // The window handle's title is what Qt passes on after it has dealt with the placeholder, so
    // it can differ from windowTitle: in the cancelled row it is one blank while windowTitle is
    // empty.
    QCOMPARE(m_form->window.windowHandle()->title(), titleBar);
    // Qt takes [*] as the place for a modified mark and shows a doubled one as a literal [*]. The
    // window's own title therefore holds "[*][*] круг" for the answer "[*] круг", and the pair is
    // folded back before the comparison. replace works on a returned copy, so the window keeps its
    // title.
    QCOMPARE(m_form->window.windowTitle().replace(QStringLiteral("[*][*]"), QStringLiteral("[*]")), answer);
}

void TestBackgroundPicture::pictureLiesAtTopLeftAtItsOwnSize_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    // How far a colour may be off: JPEG is lossy, while the other formats have to match exactly.
    QTest::addColumn<int>("tolerance");
    QTest::newRow("bitmap") << "small.bmp" << 0;
    QTest::newRow("PNG") << "small.png" << 0;
    QTest::newRow("JPEG") << "small.jpg" << 12;
    QTest::newRow("metafile") << "small.wmf" << 0;
    // clang-format on
}

void TestBackgroundPicture::pictureLiesAtTopLeftAtItsOwnSize()
{
    QFETCH(QString, name);
    QFETCH(int, tolerance);
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("Квадраты"))
        .expectOpenFile(file(name));
    clickAt(FreeArea);
    QCOMPARE(m_form->dialogs.warnings(), QStringList());
    // The picture keeps its own size and is not stretched to the canvas.
    QCOMPARE(canvas()->picture().size(), QSize(40, 30));
    // A different colour in each corner shows up a picture that is flipped or turned. The points
    // keep away from the middle, where JPEG mixes neighbouring colours.
    QVERIFY(near(shownAt(QPoint(2, 2)), Red, tolerance));
    QVERIFY(near(shownAt(QPoint(36, 3)), Green, tolerance));
    QVERIFY(near(shownAt(QPoint(3, 27)), Blue, tolerance));
    // Beyond the picture, the window's own background.
    QCOMPARE(shownAt(QPoint(41, 31)), canvas()->palette().color(QPalette::Window));
    // A tiled picture would show its lower left quarter here, as 40 % 40 is 0 and 500 % 30 is 20.
    QCOMPARE(shownAt(FreeArea), canvas()->palette().color(QPalette::Window));
}

namespace {

// The canvas as the window draws it at a device pixel ratio, as on a scaled screen.
QImage drawnAt(QWidget *canvas, qreal ratio)
{
    // The image is sized in device pixels: 100 canvas pixels at a ratio of 1.5 need 150.
    QImage image((QSizeF(canvas->size()) * ratio).toSize(), QImage::Format_RGB32);
    // Has to be set before render, which then paints in canvas coordinates and scales them up to
    // fill the image.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels. With a fixed fill, two images can differ only in what
    // the canvas painted.
    image.fill(Qt::black);
    canvas->render(&image);
    return image;
}

} // namespace

// The loader hands a grey photo on as grey; the window shows each level as the RGB of that
// level, pixel for pixel what the same photo widened to RGB shows, controls over it included,
// at its own size and scaled as on a screen of 150 % and 200 %.
void TestBackgroundPicture::greyPhotoShowsItsLevelsAsTheyAre()
{
    QImageReader reader(file(QStringLiteral("grey.jpg")));
    // Makes sure that the file is stored as grey; otherwise the test would not reach the case it
    // is about.
    QCOMPARE(reader.imageFormat(), QImage::Format_Grayscale8);
    // Each level becomes three equal channels, so 68 turns into (68, 68, 68).
    const QImage widened = reader.read().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(widened.size(), GreySize);
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("Серый"))
        .expectOpenFile(file(QStringLiteral("grey.jpg")));
    clickAt(FreeArea);
    QCOMPARE(m_form->dialogs.warnings(), QStringList());
    // If the picture had already been widened on loading, the comparisons below would set two RGB
    // pictures side by side and prove nothing about grey.
    QCOMPARE(canvas()->picture().format(), QImage::Format_Grayscale8);
    const QImage shown = canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Ties the result to the file itself at a point without controls. The later comparisons only
    // set one drawing against another, and would pass if both were wrong in the same way.
    QCOMPARE(shown.pixel(FreeArea), widened.pixel(FreeArea));
    const QList<qreal> ratios{1.5, 2.0};
    // The grey drawings are kept now, because setPicture below replaces the picture they are made
    // from.
    QList<QImage> scaled;
    for (const qreal ratio : ratios)
        scaled.append(drawnAt(canvas(), ratio));

    canvas()->setPicture(widened);
    const QImage shownWidened = canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // An empty text from firstDifference means that the two images are equal.
    QCOMPARE(firstDifference(shown, shownWidened), QString());
    for (qsizetype i = 0; i < ratios.size(); ++i) {
        const QImage scaledWidened = drawnAt(canvas(), ratios[i]);
        // FreeArea (40, 500) is at pixel (60, 750) for 1.5 and at (80, 1000) for 2, and in both it
        // has to show the source pixel unmixed.
        QCOMPARE(scaledWidened.pixel((QPointF(FreeArea) * ratios[i]).toPoint()), widened.pixel(FreeArea));
        QCOMPARE(firstDifference(scaled[i], scaledWidened), QString());
    }
}

void TestBackgroundPicture::dialogOffersPicturesAndOpensOnTheLastChoice()
{
    // The null answer cancels the caption prompt, and the file dialog follows all the same.
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QString())
        .expectOpenFile(file(QStringLiteral("small.png")));
    clickAt(FreeArea);
    QCOMPARE(m_form->dialogs.lastStartPath(), QString());
    // The formats that the loader takes and that a refusal names, and no others.
    QCOMPARE(m_form->dialogs.lastFilters(),
             list({"Рисунки (*.bmp *.jpg *.jpeg *.png *.gif *.wmf *.emf)", "Точечные рисунки (*.bmp)",
                   "Фотографии JPEG (*.jpg *.jpeg)", "Метафайлы (*.wmf *.emf)", "Все файлы (*)"}));

    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QString()).expectOpenFile(QString());
    clickAt(FreeArea);
    // The dialog opens on the chosen file itself, with its full path, and not just on its
    // directory.
    QCOMPARE(m_form->dialogs.lastStartPath(), file(QStringLiteral("small.png")));
}

void TestBackgroundPicture::cancelLoadsTheLastChoiceAgain()
{
    const QString changing = file(QStringLiteral("changing.png"));
    QVERIFY(save(quadrants(40, 30), changing, "PNG"));
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("один")).expectOpenFile(changing);
    clickAt(FreeArea);
    QVERIFY(near(shownAt(QPoint(2, 2)), Red, 0));

    // The file changes on disk; a cancelled dialog reads it again.
    QImage green(50, 50, QImage::Format_RGB32);
    green.fill(Green);
    QVERIFY(save(green, changing, "PNG"));
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("два")).expectOpenFile(QString());
    clickAt(FreeArea);
    // The file was 40 by 30 when first loaded, so a size of 50 by 50 can only come from reading it
    // again and not from a kept copy.
    QCOMPARE(canvas()->picture().size(), QSize(50, 50));
    QVERIFY(near(shownAt(QPoint(2, 2)), Green, 0));
    // The caption was asked for first, so it changes even though the file dialog was cancelled.
    QCOMPARE(m_form->window.windowTitle(), QStringLiteral("два"));
}

void TestBackgroundPicture::firstCancelLeavesBackgroundPlain()
{
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("пусто")).expectOpenFile(QString());
    clickAt(FreeArea);
    // A fresh form has no last choice to load again, so the cancel neither sets a picture nor
    // warns.
    QVERIFY(canvas()->picture().isNull());
    QCOMPARE(shownAt(QPoint(2, 2)), canvas()->palette().color(QPalette::Window));
    QCOMPARE(m_form->dialogs.warnings(), QStringList());
    QCOMPARE(m_form->window.windowTitle(), QStringLiteral("пусто"));
}

void TestBackgroundPicture::brokenFileWarnsAndKeepsThePicture_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    // QByteArray("") is empty but not null, so empty.jpg is written with 0 bytes. QByteArray() is
    // null, so nowhere.png is never created.
    QTest::addColumn<QByteArray>("content"); // written unless null
    QTest::addColumn<QString>("reason");
    QTest::newRow("random bytes named .bmp") << "noise.bmp" << QByteArray(300, '\x5A') << "это не рисунок";
    QTest::newRow("empty file") << "empty.jpg" << QByteArray("") << "файл пуст";
    QTest::newRow("missing path") << "nowhere.png" << QByteArray() << "такого файла нет";
    // clang-format on
}

void TestBackgroundPicture::brokenFileWarnsAndKeepsThePicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    if (!content.isNull())
        QVERIFY(writeFile(file(name), content));
    // A good picture is loaded first, so that there is one for the failed load to leave in place.
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("синий"))
        .expectOpenFile(file(QStringLiteral("blue.png")));
    clickAt(FreeArea);
    QCOMPARE(canvas()->picture().size(), QSize(20, 20));

    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("сломанный"))
        .expectOpenFile(file(name));
    clickAt(FreeArea);
    QCOMPARE(m_form->dialogs.warnings().size(), 1);
    const QString warning = m_form->dialogs.warnings().front();
    // The warning names the path as the platform writes it, so the separators are converted before
    // the search.
    QVERIFY2(warning.contains(QDir::toNativeSeparators(file(name))), qPrintable(warning));
    QVERIFY2(warning.contains(reason), qPrintable(warning));
    QCOMPARE(canvas()->picture().size(), QSize(20, 20));
    QVERIFY(near(shownAt(QPoint(2, 2)), Blue, 0));
    // The caption is set even though the picture fails; the refusal does not bring the old one
    // back.
    QCOMPARE(m_form->window.windowTitle(), QStringLiteral("сломанный"));
    QVERIFY(m_form->window.isVisible());
}

void TestBackgroundPicture::partlyDrawnPictureShowsThenWarns_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason");
    QTest::newRow("damaged after three quadrants")
        << "cut.wmf" << quadrantsMetafileCutShort(40, 30) << QSize(40, 30)
        << "файл повреждён: он обрывается после того, как нарисована только часть фигур";
    QTest::newRow("more painting than a picture may do")
        << "busy.wmf" << overworkedMetafile() << QSize(1024, 1024)
        << "рисовать его целиком слишком долго, показаны только фигуры, нарисованные за отведённое время";
    // clang-format on
}

// What was drawn replaces the previous background, and then the one warning says it is
// not the whole picture.
void TestBackgroundPicture::partlyDrawnPictureShowsThenWarns()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    QVERIFY(writeFile(file(name), content));
    // Blue goes in first, so the red at the same point later shows that the partial picture has
    // replaced it.
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("синий"))
        .expectOpenFile(file(QStringLiteral("blue.png")));
    clickAt(FreeArea);
    QVERIFY(near(shownAt(QPoint(2, 2)), Blue, 0));

    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QStringLiteral("часть")).expectOpenFile(file(name));
    clickAt(FreeArea);
    // Comparing the whole list checks the exact wording and also that there is just one warning.
    QCOMPARE(m_form->dialogs.warnings(), QStringList{QStringLiteral("Рисунок из файла «%1» показан не полностью: %2.")
                                                         .arg(QDir::toNativeSeparators(file(name)), reason)});
    QCOMPARE(canvas()->picture().size(), size);
    // In both files the red at the top left is painted before the drawing stops.
    QVERIFY(near(shownAt(QPoint(2, 2)), Red, 0));
    QCOMPARE(m_form->window.windowTitle(), QStringLiteral("часть"));
    QVERIFY(m_form->window.isVisible());
}

void TestBackgroundPicture::newPictureErasesMarksNotTheMarker()
{
    m_form->window.panel().marker->show();
    // drawLine takes 15 units to the pixel: the line runs from 240 / 15 = 16 to 6000 / 15 = 400 at
    // row 7200 / 15 = 480, so it passes through (100, 480).
    canvas()->drawLine(QPointF(240, 7200), QPointF(6000, 7200), Qt::black);
    const QPoint onMark(100, 480);
    // Shows that the mark was there, or its absence later would mean nothing.
    QCOMPARE(shownAt(onMark), QColor(Qt::black));

    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QString())
        .expectOpenFile(file(QStringLiteral("large.jpg")));
    clickAt(FreeArea);
    QCOMPARE(m_form->dialogs.warnings(), QStringList());
    // The picture's red quarter reaches this far; the line drawn before it is gone.
    QVERIFY(near(shownAt(onMark), Red, 12));
    // The marker is a widget of its own and not part of the drawn marks, so a new picture leaves
    // it alone.
    QVERIFY(m_form->window.panel().marker->isVisible());
}

void TestBackgroundPicture::mainWindowGetsTheFocus()
{
    // Another window has to be active first, or the main window could hold the focus already and
    // the test would pass without the handler doing anything. It has no parent, so the attribute
    // makes the close at the end delete it.
    auto *other = new QWidget;
    other->setAttribute(Qt::WA_DeleteOnClose);
    other->show();
    other->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(other));
    m_form->dialogs.expectPrompt(QStringLiteral("название формы"), QString())
        .expectOpenFile(file(QStringLiteral("small.png")));
    // The slot is called directly, so that it is the handler and not a mouse click that brings the
    // main window forward. Within one thread the call returns only when the handler is done.
    QMetaObject::invokeMethod(m_form->window.findChild<BackgroundPicture *>(), &BackgroundPicture::onClick);
    QVERIFY(QTest::qWaitForWindowActive(&m_form->window));
    other->close();
}

QTEST_MAIN(TestBackgroundPicture)
#include "tst_backgroundpicture.moc"
