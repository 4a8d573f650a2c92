// SPDX-License-Identifier: GPL-3.0-or-later
// The sketches, the disc, the shape marker, the option buttons' indicators and the About
// window's credits and separator, drawn under light and dark desktop colours and measured on
// the drawn pixels: on a dark window every one stands out from what lies behind it by at
// least 3 : 1, and on a light one each is drawn in the design's own colour, as before.
//
// By default each case runs under a table of palettes that stand for desktop themes. Under a
// real desktop theme (TAVRIN_DESKTOP_THEME=dark or light, with Qt's platform theme of that
// desktop) the cases run once, under the palette the desktop gives, which must be as dark or
// as light as said; where Qt has no GTK platform theme the run is skipped (exit code 77).
#include "app/application.h"
#include "extras/aboutwindow.h"
#include "platform/look/colours.h"
#include "tests/support/formdriver.h"
#include "tests/support/sketchprobe.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr double LeastContrast = 3.0;

struct Theme {
    const char *name;
    QPalette palette;
};

// A palette as a desktop theme gives it: its window, text, entry and highlight colours and
// the dark shade of its buttons.
QPalette themePalette(QRgb window, QRgb text, QRgb base, QRgb highlight, QRgb dark)
{
    QPalette palette{QColor(window)};
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(text));
    palette.setColor(QPalette::Base, QColor(base));
    palette.setColor(QPalette::Button, QColor(window));
    palette.setColor(QPalette::Highlight, QColor(highlight));
    palette.setColor(QPalette::HighlightedText, captionColourOn(QColor(highlight)));
    palette.setColor(QPalette::Dark, QColor(dark));
    return palette;
}

QString desktopTheme()
{
    return qEnvironmentVariable("TAVRIN_DESKTOP_THEME");
}

// The palettes the cases run under: the desktop's own, or the table.
QList<Theme> themes()
{
    // The platform's own palette; setting it again goes back to the platform's colours.
    static const QPalette platform = QApplication::palette();
    if (!desktopTheme().isEmpty())
        return {{"the desktop's theme", platform}};
    return {
        {"light, the platform's own", platform},
        {"light, GNOME's", themePalette(0xF6F5F4, 0x2E3436, 0xFFFFFF, 0x3584E4, 0xC0BDB8)},
        {"light, the classic light grey itself", themePalette(0xC0C0C0, 0x000000, 0xFFFFFF, 0x000080, 0x808080)},
        {"dark, just below the classic light grey", themePalette(0xBFBFBF, 0x000000, 0xFFFFFF, 0x000080, 0x808080)},
        {"dark, GNOME's", themePalette(0x323232, 0xFFFFFF, 0x2D2D2D, 0x15539E, 0x1E1E1E)},
        {"dark, KDE's", themePalette(0x31363B, 0xFCFCFC, 0x232629, 0x3DAEE9, 0x191B1D)},
        {"dark, high contrast black", themePalette(0x000000, 0xFFFFFF, 0x000000, 0x1AEBFF, 0x000000)},
        {"dark, mid grey", themePalette(0x808080, 0x000000, 0xFFFFFF, 0x000080, 0x404040)},
    };
}

bool isLight(const QPalette &palette)
{
    return keepsDesignColours(palette.color(QPalette::Window));
}

QString describe(const QColor &drawn, const QColor &behind)
{
    return QStringLiteral("%1 on %2: %3 : 1")
        .arg(drawn.name(), behind.name())
        .arg(contrastRatio(drawn, behind), 0, 'f', 2);
}

// Each drawn pixel of the area stands out from what showed there before by 3 : 1, where the
// window is dark; returns how many pixels changed.
int changedPixels(const QImage &before, const QImage &after, const QRect &area, bool mustStandOut)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor was = before.pixelColor(x, y);
            const QColor is = after.pixelColor(x, y);
            if (was == is)
                continue;
            ++changed;
            if (mustStandOut && contrastRatio(is, was) < LeastContrast) {
                qWarning("at (%d, %d) %s", x, y, qPrintable(describe(is, was)));
                return -1;
            }
        }
    }
    return changed;
}

} // namespace

class TestDarkTheme : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void sketches_data();
    void sketches();
    void trapezoidTopStaysApart_data();
    void trapezoidTopStaysApart();
    void disc_data();
    void disc();
    void marker_data();
    void marker();
    void indicators_data();
    void indicators();
    void aboutWindow_data();
    void aboutWindow();
    void themeChangeClearsTheMarks();

private:
    // The window under the row's palette, before anything is drawn.
    void openWindow();

    std::unique_ptr<FormDriver> m_form;
    QImage m_before;
};

void TestDarkTheme::initTestCase()
{
    setUpApplication(*qApp);
    const QString desktop = desktopTheme();
    if (desktop.isEmpty())
        return;
    const QPalette palette = themes().front().palette;
    QVERIFY2(desktop == QLatin1String("dark") || desktop == QLatin1String("light"), qPrintable(desktop));
    QVERIFY2(isLight(palette) == (desktop == QLatin1String("light")),
             qPrintable(QStringLiteral("the desktop's window is %1").arg(palette.color(QPalette::Window).name())));
}

void TestDarkTheme::init()
{
    QLocale::setDefault(QLocale(QLocale::Russian));
}

void TestDarkTheme::cleanup()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<AboutWindow *>(window))
            delete window;
    }
    m_form.reset();
    QApplication::setPalette(themes().front().palette);
}

void TestDarkTheme::openWindow()
{
    QFETCH(QPalette, palette);
    QApplication::setPalette(palette);
    m_form = std::make_unique<FormDriver>();
    m_before = m_form->clientImage();
}

namespace {

void addThemeColumns()
{
    QTest::addColumn<QPalette>("palette");
}

// A row for each palette, with nothing else to vary.
void addThemeRows()
{
    addThemeColumns();
    for (const Theme &theme : themes())
        QTest::newRow(theme.name) << theme.palette;
}

QString rowName(const Theme &theme, const char *what)
{
    return QStringLiteral("%1 under %2").arg(QLatin1String(what), QLatin1String(theme.name));
}

QList<QPoint> pointsOf(std::span<const sketchprobe::Probe> probes)
{
    QList<QPoint> points;
    for (const sketchprobe::Probe &probe : probes)
        points.append(probe.point);
    return points;
}

} // namespace

void TestDarkTheme::sketches_data()
{
    addThemeColumns();
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("area");           // in pixels of the client area
    QTest::addColumn<QList<QPoint>>("edges");  // a point of each edge
    QTest::addColumn<QList<QColor>>("design"); // the design's colour of each edge

    using namespace sketchprobe;
    const QList<QPoint> trapezoid = pointsOf(TrapezoidTop) + pointsOf(TrapezoidRest);
    for (const Theme &theme : themes()) {
        const auto row = [&](const char *what, const char *control, QRect area, QList<QPoint> edges,
                             QList<QColor> design) {
            QTest::newRow(qPrintable(rowName(theme, what)))
                << theme.palette << QString::fromLatin1(control) << area << edges << design;
        };
        row("red parallelogram", "Option2", QRect(14, 310, 165, 53), pointsOf(Parallelogram), QList<QColor>(4, Red));
        row("trapezoid, top near-black", "Option3", QRect(510, 110, 173, 69), trapezoid, {NearBlack, Blue, Blue, Blue});
        row("green triangle", "Option5", QRect(526, 198, 157, 77), pointsOf(Triangle), QList<QColor>(3, Green));
        row("blue trapezoid of the sketches button", "cmdRes", QRect(510, 114, 173, 65), trapezoid,
            QList<QColor>(4, Blue));
    }
}

void TestDarkTheme::sketches()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, control);
    QFETCH(QRect, area);
    QFETCH(QList<QPoint>, edges);
    QFETCH(QList<QColor>, design);
    openWindow();
    QVERIFY(m_form->run(control));
    const QImage after = m_form->clientImage();

    const bool light = isLight(palette);
    QVERIFY(changedPixels(m_before, after, area, !light) > 0);
    for (qsizetype i = 0; i < edges.size(); ++i) {
        const QColor drawn = after.pixelColor(edges[i]);
        const QColor behind = m_before.pixelColor(edges[i]);
        if (light)
            QCOMPARE(drawn, design[i]);
        else
            QVERIFY2(contrastRatio(drawn, behind) >= LeastContrast, qPrintable(describe(drawn, behind)));
    }
}

void TestDarkTheme::trapezoidTopStaysApart_data()
{
    addThemeColumns();
    for (const Theme &theme : themes()) {
        // On a mid grey both ends lie near the window: there the edges need only stand out.
        if (QLatin1String(theme.name) != QLatin1String("dark, mid grey"))
            QTest::newRow(theme.name) << theme.palette;
    }
}

void TestDarkTheme::trapezoidTopStaysApart()
{
    // What tells the trapezoid of the option button from the sketches button's: its top edge
    // stands out from its legs, as near-black from blue does on a light window (2.4 : 1).
    openWindow();
    QVERIFY(m_form->run(QStringLiteral("Option3")));
    const QImage after = m_form->clientImage();
    const QColor top = after.pixelColor(sketchprobe::TrapezoidTop[0].point);
    for (const sketchprobe::Probe &leg : sketchprobe::TrapezoidRest) {
        const QColor edge = after.pixelColor(leg.point);
        QVERIFY2(contrastRatio(top, edge) >= 2.0, qPrintable(QLatin1String(leg.edge) + u' ' + describe(top, edge)));
    }
}

void TestDarkTheme::disc_data()
{
    addThemeRows();
}

void TestDarkTheme::disc()
{
    QFETCH(QPalette, palette);
    openWindow();
    m_form->dialogs.expectPrompt(QStringLiteral("введите радиус r "), QStringLiteral("5"));
    QVERIFY(m_form->run(QStringLiteral("KR")));
    const QImage after = m_form->clientImage();

    // A radius of 650 twips, 43 pixels, round the centre (122, 453).
    const QPoint centre = sketchprobe::DiscCentre;
    QPoint rim = centre;
    for (int x = centre.x(); x < centre.x() + 60; ++x) {
        if (after.pixelColor(x, centre.y()) != m_before.pixelColor(x, centre.y()))
            rim = QPoint(x, centre.y());
    }
    QVERIFY2(rim.x() >= centre.x() + 42 && rim.x() <= centre.x() + 44, qPrintable(QString::number(rim.x())));
    const QColor fill = after.pixelColor(centre);
    const QColor outline = after.pixelColor(rim);
    if (isLight(palette)) {
        QCOMPARE(fill, sketchprobe::DiscFill);
        QCOMPARE(outline, sketchprobe::Red);
        return;
    }
    QVERIFY(changedPixels(m_before, after, QRect(75, 405, 97, 97), true) > 0);
    QVERIFY2(contrastRatio(fill, m_before.pixelColor(centre)) >= LeastContrast,
             qPrintable(describe(fill, m_before.pixelColor(centre))));
    QVERIFY2(contrastRatio(outline, m_before.pixelColor(rim)) >= LeastContrast,
             qPrintable(describe(outline, m_before.pixelColor(rim))));
}

void TestDarkTheme::marker_data()
{
    addThemeColumns();
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("answer"); // to the radius prompt, if one comes
    for (const Theme &theme : themes()) {
        QTest::newRow(qPrintable(rowName(theme, "cross-hatched square")))
            << theme.palette << QStringLiteral("Option1") << QString();
        QTest::newRow(qPrintable(rowName(theme, "hatched oval")))
            << theme.palette << QStringLiteral("Option7") << QStringLiteral("1");
        QTest::newRow(qPrintable(rowName(theme, "solid oval")))
            << theme.palette << QStringLiteral("KR") << QStringLiteral("1");
        QTest::newRow(qPrintable(rowName(theme, "solid rectangle")))
            << theme.palette << QStringLiteral("cmdRes") << QString();
    }
}

void TestDarkTheme::marker()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, control);
    QFETCH(QString, answer);
    openWindow();
    if (!answer.isEmpty())
        m_form->dialogs.expectPrompt(QStringLiteral("введите радиус r "), answer);
    QVERIFY(m_form->run(control));
    const QImage after = m_form->clientImage();

    // The marker's box, x 640..760, y 0..112: its border and its fill pattern.
    const QRect box(640, 0, 121, 113);
    const int changed = changedPixels(m_before, after, box, !isLight(palette));
    QVERIFY2(changed > 400, qPrintable(QString::number(changed)));
    // Its fill, where the pattern crosses the box's middle.
    QColor fill;
    for (int x = 650; x < 750 && !fill.isValid(); ++x) {
        if (after.pixelColor(x, 56) != m_before.pixelColor(x, 56))
            fill = after.pixelColor(x, 56);
    }
    QVERIFY(fill.isValid());
    if (isLight(palette))
        QCOMPARE(fill, sketchprobe::Red);
}

void TestDarkTheme::indicators_data()
{
    addThemeColumns();
    QTest::addColumn<QString>("name");
    for (const Theme &theme : themes()) {
        // Each of the design's back colours: navy, highlight, grey, light grey, button shadow.
        for (const char *name : {"Option1", "Option3", "Option8", "Option7", "Option6"})
            QTest::newRow(qPrintable(rowName(theme, name))) << theme.palette << QString::fromLatin1(name);
    }
}

void TestDarkTheme::indicators()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, name);
    openWindow();
    QAbstractButton *option = m_form->button(name);
    QVERIFY(option);
    const QImage image = option->grab().toImage();

    // The indicator, vertically centred at the left; the back colour at the far corner.
    QStyleOptionButton styleOption;
    styleOption.initFrom(option);
    const QRect indicator = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &styleOption, option);
    const QPoint middle(indicator.center().x(), (option->height() - indicator.height()) / 2 + indicator.height() / 2);
    const QColor fill = image.pixelColor(middle);
    const QColor back = image.pixelColor(option->width() - 3, 2);
    if (isLight(palette)) {
        // The style's own fill: the theme's base colour, which a style may shade by a few
        // levels (Fusion does from Qt 6.8 on); a fill of ours would be a grey far from it.
        const QColor base = palette.color(QPalette::Base);
        const int apart = std::max({std::abs(fill.red() - base.red()), std::abs(fill.green() - base.green()),
                                    std::abs(fill.blue() - base.blue())});
        QVERIFY2(apart <= 8, qPrintable(describe(fill, base)));
    } else
        QVERIFY2(contrastRatio(fill, back) >= LeastContrast, qPrintable(describe(fill, back)));
}

void TestDarkTheme::aboutWindow_data()
{
    addThemeRows();
}

void TestDarkTheme::aboutWindow()
{
    QFETCH(QPalette, palette);
    openWindow();
    AboutWindow *about = AboutWindow::openOrRaise();
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const QImage image = about->grab().toImage();

    // The credits lie on their label's own background, which fills the label's lower right.
    auto *credits = about->findChild<QWidget *>(QStringLiteral("lblTitle"));
    QVERIFY(credits);
    const QRect label = credits->geometry();
    const QColor behind = image.pixelColor(label.bottomRight() - QPoint(4, 4));
    QColor strongest = behind;
    for (int y = label.top(); y < label.top() + 130; ++y) {
        for (int x = label.left(); x <= label.right(); ++x) {
            if (contrastRatio(image.pixelColor(x, y), behind) > contrastRatio(strongest, behind))
                strongest = image.pixelColor(x, y);
        }
    }
    // The separator: the grey line on row 163 (2445 twips), the white one on 164 and 165.
    const QColor shadow = image.pixelColor(200, 163);
    const QColor lightLine = image.pixelColor(200, 164);
    if (isLight(palette)) {
        QCOMPARE(strongest, QColor(0xC0, 0x00, 0x00));
        QCOMPARE(shadow, QColor(0x80, 0x80, 0x80));
        QCOMPARE(lightLine, QColor(Qt::white));
        return;
    }
    for (const auto &[what, drawn] :
         {std::pair{"credits", strongest}, {"grey line", shadow}, {"white line", lightLine}})
        QVERIFY2(contrastRatio(drawn, behind) >= LeastContrast,
                 qPrintable(QLatin1String(what) + u' ' + describe(drawn, behind)));
}

void TestDarkTheme::themeChangeClearsTheMarks()
{
    // Marks drawn for one window colour may not stand out from the next: a change of the
    // desktop's colours clears them, as any repaint by the system does.
    m_form = std::make_unique<FormDriver>();
    QVERIFY(m_form->run(QStringLiteral("cmdRes")));
    QVERIFY(!sketchprobe::drawn(m_form->panel().canvas->marks()).isEmpty());
    const QPalette dark = themePalette(0x323232, 0xFFFFFF, 0x2D2D2D, 0x15539E, 0x1E1E1E);
    const QPalette light = themePalette(0xEFEFEF, 0x000000, 0xFFFFFF, 0x308CC6, 0x9F9F9F);
    QApplication::setPalette(isLight(QApplication::palette()) ? dark : light);
    // The window hears of the new colours from the event loop.
    QCoreApplication::processEvents();
    QCOMPARE(m_form->panel().canvas->palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Window));
    QCOMPARE(sketchprobe::drawn(m_form->panel().canvas->marks()), QStringList());
    QVERIFY(m_form->panel().marker->isVisibleTo(&m_form->window));
}

int main(int argc, char *argv[])
{
    // Under a real desktop theme Qt needs its GTK platform theme, which Debian ships apart.
    if (!desktopTheme().isEmpty()) {
        const QString plugin =
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1String("/platformthemes/libqgtk3.so");
        if (!QFileInfo::exists(plugin)) {
            std::fprintf(stderr, "skipped: Qt's GTK platform theme is not installed (%s)\n", qPrintable(plugin));
            return 77;
        }
    }
    QApplication application(argc, argv);
    TestDarkTheme test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_darktheme.moc"
