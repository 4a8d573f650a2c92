// SPDX-License-Identifier: GPL-3.0-or-later
// The line sketches, the discs and the shape marker, read back as pixels of the window.
#include "tests/support/formdriver.h"
#include "tests/support/sketchprobe.h"

#include <QElapsedTimer>
#include <QLocale>

using namespace sketchprobe;

// Drives a whole form by control name and checks what it paints by reading single pixels. Each
// test builds its own FormDriver, so it starts from a fresh window, and reads one or both of two
// images: the canvas's marks, which hold the sketches and discs, and the client area, which also
// shows the marker and the background. The answer to a prompt is queued before the control that
// asks for it is run. Tests of erasing first check that the marks are there, so that their later
// absence means something.
class TestSketches : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests, so every FormDriver is built with Russian as the default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Russian)); }
    void buildOnFreshWindow();
    void squareStaysAndTurnsSolid();
    // QtTest calls the slot ending in _data first, then runs the test once for each row it added.
    void trapezoidTopEdge_data();
    void trapezoidTopEdge();
    void hatchedOval();
    void smallerDiscOnTop();
    void radius_data();
    void radius();
    void resizeErasesMarksOnly();
    void restoreErasesMarks();
    void hidingKeepsTheSettings_data();
    void hidingKeepsTheSettings();
};

namespace {

// Pixels of the client area: the marker's box is x 640..760, y 0..112; its square x 644..756.
constexpr QPoint MarkerCentre{700, 56};
// A rectangle paints this pixel, as its box starts at x 640; a square, starting at 644, leaves it
// bare.
constexpr QPoint RectangleOnly{642, 56}; // inside the box's border, left of the square
// From the centre this is 57 of 60 pixels across and 53 of 56 up; the squares of these ratios sum
// to about 1.8, above 1, so an oval leaves it bare.
constexpr QPoint BoxCorner{643, 3};      // inside the box, outside the inscribed oval
constexpr QPoint FreeArea{800, 300};
constexpr QPoint Line2Point{120, 360};
constexpr int DiscRow = 453; // the row through the disc's centre
constexpr int DiscCentreX = 122;

// How many pixels of the 9 × 9 block around the marker's centre are red.
int redAroundCentre(const QImage &image)
{
    // Each comparison adds 0 or 1, so a solid block gives 81 and a hatched one less.
    int red = 0;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            red += image.pixelColor(MarkerCentre + QPoint(dx, dy)) == Red;
    return red;
}

// Scanning right from the disc's centre: every x where a red rim crosses the row.
QList<int> rimsRightOfCentre(const QImage &marks)
{
    QList<int> rims;
    // Every red pixel is listed, so a rim counts once only while it is one pixel wide on this row.
    for (int x = DiscCentreX; x < marks.width(); ++x) {
        if (marks.pixelColor(x, DiscRow) == Red)
            rims.append(x);
    }
    return rims;
}

void runKR(FormDriver &form, const char *radius)
{
    // Queued first, because the prompt comes up while run() is handling the control.
    form.dialogs.expectPrompt(QStringLiteral("введите радиус r "), QString::fromLatin1(radius));
    form.run(QStringLiteral("KR"));
}

} // namespace

// With no option chosen before it, cmdRes shows a solid rectangle. Where Option1 has run first,
// the same control shows a square.
void TestSketches::buildOnFreshWindow()
{
    FormDriver form;
    form.run(QStringLiteral("cmdRes"));

    QCOMPARE(describeMarker(*form.panel().marker),
             QStringLiteral("shown rectangle, solid, fill #ff0000, back #ffffff"));
    const QImage shown = form.clientImage();
    QCOMPARE(shown.pixelColor(MarkerCentre), Red);
    QCOMPARE(shown.pixelColor(RectangleOnly), Red);
    QCOMPARE(redAroundCentre(shown), 81);
    QCOMPARE(drawn(form.panel().canvas->marks()),
             QStringList({QStringLiteral("parallelogram"), QStringLiteral("trapezoid"), QStringLiteral("triangle")}));
    // The sketches button fills nothing and reads nothing.
    QCOMPARE(form.panel().canvas->fillStyle(), Canvas::FillStyle::Transparent);
    QCOMPARE(form.caption(), QStringLiteral("  "));
    QCOMPARE(form.dialogs.askedPrompts(), QStringList());
}

void TestSketches::squareStaysAndTurnsSolid()
{
    FormDriver form;
    // Taken before any control runs, so it is the window's own colour.
    const QColor background = form.clientImage().pixelColor(FreeArea);
    form.run(QStringLiteral("Option1"));
    const QImage hatched = form.clientImage();
    QCOMPARE(hatched.pixelColor(RectangleOnly), background);
    const int hatchedRed = redAroundCentre(hatched);
    // Both limits are strict, so neither an empty nor a solid block passes as hatching.
    QVERIFY2(hatchedRed > 0 && hatchedRed < 81, qPrintable(QString::number(hatchedRed)));

    form.run(QStringLiteral("cmdRes"));
    const QImage solid = form.clientImage();
    QCOMPARE(describeMarker(*form.panel().marker), QStringLiteral("shown square, solid, fill #ff0000, back #ffffff"));
    // Still bare: cmdRes changed the fill but did not widen the square to a rectangle.
    QCOMPARE(solid.pixelColor(RectangleOnly), background);
    QCOMPARE(redAroundCentre(solid), 81);
}

// Option3 and cmdRes both draw the trapezoid, and the one that runs last decides the colour of its
// top edge. Two rows use the same controls in opposite order to pin this down.
void TestSketches::trapezoidTopEdge_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QStringList>("sketches");
    QTest::newRow("Option3 alone") << QStringList{QStringLiteral("Option3")}
                                   << QStringList{QStringLiteral("trapezoid, top near-black")};
    QTest::newRow("Option3, then cmdRes paints the top blue")
        << QStringList{QStringLiteral("Option3"), QStringLiteral("cmdRes")}
        << QStringList{QStringLiteral("parallelogram"), QStringLiteral("trapezoid"), QStringLiteral("triangle")};
    QTest::newRow("cmdRes, then Option3 paints the top near-black")
        << QStringList{QStringLiteral("cmdRes"), QStringLiteral("Option3")}
        << QStringList{QStringLiteral("parallelogram"), QStringLiteral("trapezoid, top near-black"),
                       QStringLiteral("triangle")};
    QTest::newRow("Option2 and Option5")
        << QStringList{QStringLiteral("Option2"), QStringLiteral("Option5")}
        << QStringList{QStringLiteral("parallelogram"), QStringLiteral("triangle")};
    // clang-format on
}

void TestSketches::trapezoidTopEdge()
{
    QFETCH(QStringList, controls);
    QFETCH(QStringList, sketches);
    FormDriver form;
    for (const QString &control : controls)
        QVERIFY(form.run(control));
    QCOMPARE(drawn(form.panel().canvas->marks()), sketches);
}

// Option7 asks for a radius as KR does, but the oval is the marker's shape, so it is looked for in
// the window's image and no sketch may appear among the marks.
void TestSketches::hatchedOval()
{
    FormDriver form;
    const QColor background = form.clientImage().pixelColor(FreeArea);
    form.dialogs.expectPrompt(QStringLiteral("введите радиус r "), QStringLiteral("1"));
    form.run(QStringLiteral("Option7"));
    const QImage image = form.clientImage();

    QCOMPARE(image.pixelColor(BoxCorner), background);
    // Upward hatching: every red pixel near the centre continues up and to the right, and
    // between the lines the window shows, not the red back colour.
    int red = 0;
    // The block reaches 4 pixels from the centre and the neighbours tested 5, so all of them lie
    // well inside the oval.
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const QPoint p = MarkerCentre + QPoint(dx, dy);
            if (image.pixelColor(p) != Red) {
                QCOMPARE(image.pixelColor(p), background);
                continue;
            }
            ++red;
            // A line rising at 45 degrees goes on through (+1, -1). The pixel at (+1, +1) lies
            // beside it and must show the window, which rules out a solid fill and crossed lines.
            QCOMPARE(image.pixelColor(p + QPoint(1, -1)), Red);
            QCOMPARE(image.pixelColor(p + QPoint(1, 1)), background);
        }
    }
    // The loop alone would accept a block with no red in it, hence the lower limit.
    QVERIFY(red > 0 && red < 81);
    QCOMPARE(drawn(form.panel().canvas->marks()), QStringList());
}

void TestSketches::smallerDiscOnTop()
{
    FormDriver form;
    runKR(form, "10");
    QCOMPARE(form.panel().canvas->fillStyle(), Canvas::FillStyle::Solid);
    // Radius 1300 twips, 86.7 pixels, from the centre at x 122.7.
    const QList<int> one = rimsRightOfCentre(form.panel().canvas->marks());
    QCOMPARE(one.size(), 1);
    // 122.7 + 86.7 is 209.4; one pixel either way is allowed for rounding.
    QVERIFY2(qAbs(one[0] - 209) <= 1, qPrintable(QString::number(one[0])));
    // This point, x 182, is inside the first disc and will lie between the two rims, at 166 and
    // 209, after the next one.
    QCOMPARE(form.panel().canvas->marks().pixelColor(DiscCentreX + 60, DiscRow), DiscFill);

    runKR(form, "5");
    const QList<int> two = rimsRightOfCentre(form.panel().canvas->marks());
    QCOMPARE(two.size(), 2);
    // Half the radius is 43.3 pixels, and 122.7 + 43.3 is 166.
    QVERIFY2(qAbs(two[0] - 166) <= 1, qPrintable(QString::number(two[0])));
    QCOMPARE(two[1], one[0]);
    QCOMPARE(form.panel().canvas->marks().pixelColor(DiscCentreX + 20, DiscRow), DiscFill);
    QCOMPARE(form.panel().canvas->marks().pixelColor(DiscCentreX + 60, DiscRow), DiscFill);

    runKR(form, "20");
    const QList<int> three = rimsRightOfCentre(form.panel().canvas->marks());
    // The larger disc paints over both older rims and leaves only its own, at 122.7 + 173.3 = 296.
    QCOMPARE(three.size(), 1);
    QVERIFY2(qAbs(three[0] - 296) <= 1, qPrintable(QString::number(three[0])));
    QCOMPARE(form.dialogs.problems(), QString());
}

// An empty rim list stands for two outcomes: no disc at all, or a disc whose rim falls outside the
// canvas. The colours at the centre and the corners tell them apart.
void TestSketches::radius_data()
{
    // clang-format off
    QTest::addColumn<QString>("radius");
    QTest::addColumn<QList<int>>("rims");
    QTest::addColumn<QColor>("atCentre");
    QTest::addColumn<QColor>("atCorners");
    const QColor nothing(Qt::transparent);
    QTest::newRow("0 draws nothing") << "0" << QList<int>() << nothing << nothing;
    // The sign is dropped, so the rim is where smallerDiscOnTop finds it for 10.
    QTest::newRow("-10 as 10") << "-10" << QList<int>{209} << DiscFill << nothing;
    QTest::newRow("beyond the window fills it") << "1e18" << QList<int>() << DiscFill << DiscFill;
    // Radius 100 is 866.7 pixels, while the farthest corner, at x 841 and y 0, is about 849 from
    // the centre, so the rim just clears the canvas.
    QTest::newRow("just beyond the window fills it") << "100" << QList<int>() << DiscFill << DiscFill;
    // clang-format on
}

void TestSketches::radius()
{
    QFETCH(QString, radius);
    QFETCH(QList<int>, rims);
    QFETCH(QColor, atCentre);
    QFETCH(QColor, atCorners);
    FormDriver form;
    form.dialogs.expectPrompt(QStringLiteral("введите радиус r "), radius);
    QElapsedTimer timer;
    timer.start();
    form.run(QStringLiteral("KR"));
    // The limit, in milliseconds, would catch drawing whose cost grows with the radius, as in the
    // 1e18 row.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));

    const QImage marks = form.panel().canvas->marks();
    QCOMPARE(form.dialogs.warnings(), QStringList());
    QCOMPARE(colourAt(marks, DiscCentre), atCentre);
    QCOMPARE(colourAt(marks, QPoint(0, 0)), atCorners);
    QCOMPARE(colourAt(marks, QPoint(841, 583)), atCorners);
    // A null image counts as having no rims and is not scanned.
    const QList<int> found = marks.isNull() ? QList<int>() : rimsRightOfCentre(marks);
    // A mismatch returns from the test here, which keeps found[i] in range below.
    QCOMPARE(found.size(), rims.size());
    for (qsizetype i = 0; i < rims.size(); ++i)
        QVERIFY2(qAbs(found[i] - rims[i]) <= 1, qPrintable(QString::number(found[i])));
}

void TestSketches::resizeErasesMarksOnly()
{
    FormDriver form;
    const QImage fresh = form.clientImage();
    const QColor background = fresh.pixelColor(FreeArea);
    const QColor line2 = fresh.pixelColor(Line2Point);
    // Finding line2 again after the resize proves something only if it differs from the
    // background.
    QVERIFY(line2 != background);
    runKR(form, "10");
    form.run(QStringLiteral("cmdRes"));
    // The sketch must be there before the resize for the later check to show that it was erased.
    QCOMPARE(form.clientImage().pixelColor(Parallelogram[0].point), Red);

    form.window.resize(form.window.size() + QSize(40, 30));
    // The new size may arrive only once events are handled, so the check is repeated until the
    // canvas has grown.
    QTRY_VERIFY(form.panel().canvas->size().width() > 842);
    const QImage after = form.clientImage();
    QCOMPARE(drawn(form.panel().canvas->marks()), QStringList());
    // Each point is compared with its own colour in the fresh window, so this holds even where
    // something other than plain background lies beneath.
    for (const Probe &probe : Parallelogram)
        QCOMPARE(after.pixelColor(probe.point), fresh.pixelColor(probe.point));
    QCOMPARE(after.pixelColor(DiscCentre), fresh.pixelColor(DiscCentre));
    QCOMPARE(after.pixelColor(Line2Point), line2);
    QCOMPARE(after.pixelColor(MarkerCentre), Red);
    QVERIFY(form.panel().marker->isVisible());
}

void TestSketches::restoreErasesMarks()
{
    FormDriver form;
    form.run(QStringLiteral("cmdRes"));
    QCOMPARE(drawn(form.panel().canvas->marks()).size(), 3);
    form.window.showMinimized();
    // Both changes of state are awaited, so the marks are read only after the window is back.
    QTRY_VERIFY(form.window.isMinimized());
    form.window.showNormal();
    QTRY_VERIFY(!form.window.isMinimized());
    QCOMPARE(drawn(form.panel().canvas->marks()), QStringList());
    QVERIFY(form.panel().marker->isVisible());
}

void TestSketches::hidingKeepsTheSettings_data()
{
    // clang-format off
    QTest::addColumn<QString>("hiding");
    QTest::newRow("Option2") << "Option2";
    QTest::newRow("Option3") << "Option3";
    QTest::newRow("Option5") << "Option5";
    // clang-format on
}

// The square chosen by Option1 outlives the hiding: cmdRes brings back a square, not the rectangle
// it shows on a fresh window.
void TestSketches::hidingKeepsTheSettings()
{
    QFETCH(QString, hiding);
    FormDriver form;
    form.run(QStringLiteral("Option1"));
    form.run(hiding);
    QCOMPARE(describeMarker(*form.panel().marker), QStringLiteral("hidden square, cross, fill #ff0000, back #ffffff"));
    form.run(QStringLiteral("cmdRes"));
    QCOMPARE(describeMarker(*form.panel().marker), QStringLiteral("shown square, solid, fill #ff0000, back #ffffff"));
}

// Supplies main(). The moc include after it is needed because the Q_OBJECT class is declared in
// this source file.
QTEST_MAIN(TestSketches)
#include "tst_sketches.moc"
