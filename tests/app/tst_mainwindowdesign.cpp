// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it opens: every control at its place, in its font and colour, the
// menu, the tab order and focus, and what a screen reader is told. The expected values are
// written out here from the design, in pixels (15 twips each), not read from the window's
// own table.
#include "app/mainwindow.h"
#include "platform/widgets/shapemarker.h"
#include "platform/widgets/wrappingradiobutton.h"
#include "tests/support/recordingsettingsstore.h"
#include "tests/support/scripteddialogs.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// How a control's font is given in the design.
enum class Face { Narrow, Wide };

// One row's font as controls() expects it. It is held against QFontInfo, so the values are those
// of the font Qt matched, not of the one that was asked for.
struct ExpectedFont {
    Face face;
    // In points, as the design gives them; at 96 dpi a point is 96 / 72 px, so 9.75 comes to 13
    // px.
    qreal points;
    bool bold;
};

// Where the design names none, the window's own: the plain face at 9.75 points (13 px).
constexpr ExpectedFont DefaultFont{Face::Narrow, 9.75, false};
// 13.5 × 96 / 72 = 18 px. All the table's labels but Label5 and all its option buttons but Option8
// use it.
constexpr ExpectedFont Caption13_5{Face::Narrow, 13.5, false};
// 12 × 96 / 72 = 16 px.
constexpr ExpectedFont Caption12Bold{Face::Narrow, 12, true};
// 14.25 × 96 / 72 = 19 px, in the wide face; Label5 alone uses it.
constexpr ExpectedFont Formula14_25{Face::Wide, 14.25, false};

// The back colour the option buttons paint; the palette's own where the design names a
// colour with a palette role.
enum class Back { None, Navy, Highlight, Grey, LightGrey, Dark };

// Turns a table entry into the colour to look for. The palette is passed in because Highlight and
// Dark follow the style in use, while the other colours are fixed values.
QColor backColour(Back back, const QPalette &palette)
{
    switch (back) {
    case Back::Navy: return QColor(0x00, 0x00, 0x80);
    case Back::Highlight: return palette.color(QPalette::Highlight);
    case Back::Grey: return QColor(0x80, 0x80, 0x80);
    case Back::LightGrey: return QColor(0xC0, 0xC0, 0xC0);
    case Back::Dark: return palette.color(QPalette::Dark);
    case Back::None: break;
    }
    // Back::None ends here with an invalid QColor; controls() tests for None first and does not
    // ask for its colour.
    return {};
}

// The family name must match QFontInfo::family() exactly. Where the family is not installed Qt
// substitutes another, and the comparison in controls() fails.
QString faceName(Face face)
{
    switch (face) {
    case Face::Narrow: return QStringLiteral("Liberation Sans");
    case Face::Wide: return QStringLiteral("DejaVu Sans");
    }
    return {};
}

} // namespace

// The macro specialises a template of Qt's, so it has to stand outside the unnamed namespace, and
// before the data columns and QFETCH that carry the type.
Q_DECLARE_METATYPE(ExpectedFont)
Q_DECLARE_METATYPE(Back)

class TestMainWindowDesign : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    // Qt Test runs init() and cleanup() around every test function, and around every data row of
    // one, so each row gets a window of its own and may change it freely.
    void init();
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void labelsNameTheirBoxes();
    void captionsFitTheirBoxes_data();
    void captionsFitTheirBoxes();
    void atStart();
    void optionButtonsAreOneGroup();
    void textBoxesHaveNoLengthCap();
    void menu();
    void menuAccessibleNames();
    void tabOrderAndFocus();
    void resizeMovesNothing();
    void desktopFontLeavesTheControlsAlone();
    void rightToLeftLeavesTheDesignAlone();

private:
    QWidget *control(const char *name) const;

    // The window is built on references to the dialogs and the settings store. Members are
    // destroyed in reverse order, so m_form stays last to be the first to go.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<RecordingSettingsStore> m_settings;
    std::unique_ptr<MainWindow> m_form;
};

void TestMainWindowDesign::initTestCase()
{
    // Set before the first window is built, since a default locale reaches only the QLocale
    // objects made after it.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Sends the writable standard locations to test directories, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

void TestMainWindowDesign::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_settings = std::make_unique<RecordingSettingsStore>();
    m_form = std::make_unique<MainWindow>(*m_dialogs, *m_settings);
    m_form->show();
    // Position, visibility and painting are read from a window really on screen, so each test
    // waits until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void TestMainWindowDesign::cleanup()
{
    // Destroyed, not closed: nothing here is about the close handler.
    m_form.reset();
    // Checked after the window is gone, so that anything it does while being destroyed counts too.
    QVERIFY2(m_dialogs->problems().isEmpty(), qPrintable(m_dialogs->problems()));
    // No test here may lead to a stored setting, neither by opening the window nor by using or
    // destroying it.
    QVERIFY(m_settings->writes().isEmpty());
}

QWidget *TestMainWindowDesign::control(const char *name) const
{
    // Searches the whole widget tree by object name and gives null when there is none. Most
    // callers check for that; atStart() relies on it to show that a line control does not exist.
    return m_form->findChild<QWidget *>(QString::fromLatin1(name));
}

void TestMainWindowDesign::window()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Zemrik"));
    QWidget *client = m_form->centralWidget();
    // The client area at (1440, 1260) twips on the screen, 12630 × 8760 twips.
    QCOMPARE(client->mapToGlobal(QPoint(0, 0)), QPoint(96, 84));
    // At 15 twips a pixel: 12630 / 15 = 842 and 8760 / 15 = 584, as 1440 / 15 = 96 and 1260 / 15 =
    // 84 for the position.
    QCOMPARE(client->size(), QSize(842, 584));
    // The menu bar sits above the client area, inside the window.
    QCOMPARE(m_form->menuBar()->geometry().bottom() + 1, client->geometry().top());
    // Sizable, with minimise and maximise buttons.
    QVERIFY(m_form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(m_form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // A window of fixed size has equal minimum and maximum sizes, so a difference means that it
    // can be resized.
    QVERIFY(m_form->minimumSize() != m_form->maximumSize());
}

// One row per control. The row's tag is the control's object name, by which controls() finds the
// widget, so a tag cannot be reworded freely.
void TestMainWindowDesign::controls_data()
{
    // clang-format off
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    // Relative to the central widget, in pixels.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<ExpectedFont>("font");
    QTest::addColumn<Back>("back");
    // For labels and buttons this equals the caption. An entry box has its own, without the
    // padding spaces of the label beside it: "сторона a" for "   сторона  a".
    QTest::addColumn<QString>("accessibleName");

    // These are Qt's base classes; the check uses inherits(), so a derived class such as
    // WrappingRadioButton passes as a QRadioButton.
    const QString label = QStringLiteral("QLabel");
    const QString box = QStringLiteral("QLineEdit");
    const QString option = QStringLiteral("QRadioButton");
    const QString button = QStringLiteral("QPushButton");

    // The spaces before, inside and after the captions belong to the expected text and are
    // compared exactly.
    QTest::newRow("Label1") << label << u"   сторона  a"_s << QRect(16, 8, 129, 33) << Caption13_5 << Back::None << u"   сторона  a"_s;
    QTest::newRow("Label2") << label << u"   сторона   b"_s << QRect(16, 56, 129, 41) << Caption13_5 << Back::None << u"   сторона   b"_s;
    QTest::newRow("Label3") << label << u"   высота   h "_s << QRect(8, 112, 137, 33) << Caption13_5 << Back::None << u"   высота   h "_s;
    QTest::newRow("Label4") << label << u"угол в градусах"_s << QRect(8, 160, 153, 41) << Caption13_5 << Back::None << u"угол в градусах"_s;
    QTest::newRow("Label6") << label << u"минуты"_s << QRect(24, 216, 105, 33) << Caption13_5 << Back::None << u"минуты"_s;
    QTest::newRow("txtSt1") << box << u"0"_s << QRect(176, 0, 57, 41) << DefaultFont << Back::None << u"сторона a"_s;
    QTest::newRow("txtSt2") << box << u"0"_s << QRect(176, 48, 57, 41) << DefaultFont << Back::None << u"сторона b"_s;
    QTest::newRow("txtSt3") << box << u"0"_s << QRect(176, 104, 57, 41) << DefaultFont << Back::None << u"высота h"_s;
    QTest::newRow("Text1") << box << u"0"_s << QRect(176, 160, 57, 41) << DefaultFont << Back::None << u"угол в градусах"_s;
    QTest::newRow("Text2") << box << u"0"_s << QRect(176, 216, 57, 41) << DefaultFont << Back::None << u"минуты"_s;
    // The option buttons are listed from top to bottom, not by number: Option3 and Option4 stand
    // above Option2.
    QTest::newRow("Option1") << option << u"прямоугольник"_s << QRect(288, 8, 185, 41) << Caption13_5 << Back::Navy << u"прямоугольник"_s;
    QTest::newRow("Option3") << option << u"трапеция"_s << QRect(288, 64, 185, 41) << Caption13_5 << Back::Highlight << u"трапеция"_s;
    QTest::newRow("Option4") << option << u"ромб"_s << QRect(288, 112, 185, 41) << Caption13_5 << Back::Highlight << u"ромб"_s;
    QTest::newRow("Option2") << option << u"параллелограмм"_s << QRect(288, 160, 185, 41) << Caption13_5 << Back::Highlight << u"параллелограмм"_s;
    QTest::newRow("Option8") << option << u"площадь треугольника , используя угол между сторонами"_s << QRect(288, 208, 185, 89) << Caption12Bold << Back::Grey << u"площадь треугольника , используя угол между сторонами"_s;
    QTest::newRow("Option5") << option << u"треугольник"_s << QRect(288, 304, 185, 33) << Caption13_5 << Back::Grey << u"треугольник"_s;
    QTest::newRow("Option7") << option << u"круг"_s << QRect(288, 344, 185, 41) << Caption13_5 << Back::LightGrey << u"круг"_s;
    // Wider than the others but flush with them on the right: 208 + 265 = 473 = 288 + 185.
    QTest::newRow("Option6") << option << u"площадь треугольника по формуле Герона"_s << QRect(208, 392, 265, 41) << Caption13_5 << Back::Dark << u"площадь треугольника по формуле Герона"_s;
    QTest::newRow("Label5") << label << u"  "_s << QRect(512, 312, 257, 113) << Formula14_25 << Back::None << u"  "_s;
    // The result box starts empty, unlike the entry boxes with their "0"; a null QString compares
    // equal to an empty one.
    QTest::newRow("txtRes") << box << QString() << QRect(576, 448, 105, 41) << DefaultFont << Back::None << u"площадь"_s;
    QTest::newRow("cmdRes") << button << u"построение"_s << QRect(440, 528, 89, 41) << DefaultFont << Back::None << u"построение"_s;
    QTest::newRow("Command1") << button << u"очистить"_s << QRect(560, 528, 73, 41) << DefaultFont << Back::None << u"очистить"_s;
    QTest::newRow("cmdExit") << button << u"выход"_s << QRect(664, 528, 81, 41) << DefaultFont << Back::None << u"выход"_s;
    // clang-format on
}

void TestMainWindowDesign::controls()
{
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(ExpectedFont, font);
    QFETCH(Back, back);
    QFETCH(QString, accessibleName);

    QWidget *widget = control(QTest::currentDataTag());
    QVERIFY(widget);
    QVERIFY2(widget->inherits(qPrintable(className)), widget->metaObject()->className());
    // Geometry is relative to the parent, so the rectangle below means client area pixels only if
    // the parent is the central widget.
    QCOMPARE(widget->parentWidget(), m_form->centralWidget());
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());

    QString text;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        text = label->text();
        // Plain text keeps QLabel from guessing at rich text, which would treat spaces and markup
        // in a caption differently.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    } else if (auto *box = qobject_cast<QLineEdit *>(widget)) {
        text = box->text();
    } else if (auto *pushButton = qobject_cast<QAbstractButton *>(widget)) {
        // Option buttons and push buttons both come through here.
        text = pushButton->text();
    }
    // A widget of none of these kinds leaves the text empty, and so fails unless its row expects
    // an empty caption.
    QCOMPARE(text, caption);

    // The font actually resolved, with every letter of the caption in it.
    const QFontInfo info(widget->font());
    QCOMPARE(info.family(), faceName(font.face));
    QCOMPARE(info.pointSizeF(), font.points);
    QCOMPARE(info.bold(), font.bold);
    // The family has to support Cyrillic as a whole, even where the row's caption has no letters
    // to try, as with Label5's two spaces.
    QVERIFY(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Cyrillic));
    const QFontMetrics metrics(widget->font());
    for (const QChar c : caption)
        QVERIFY2(metrics.inFont(c), qPrintable(QStringLiteral("%1 has no %2").arg(info.family(), c)));

    if (back != Back::None) {
        const QColor expected = backColour(back, m_form->palette());
        // What is painted, in a corner that neither the indicator nor the caption reaches.
        const QImage painted = widget->grab().toImage();
        // The top right pixel, x = 184 in a box 185 px wide. Taking the size from the image keeps
        // this right on a scaled screen, where the grab is larger than the widget.
        QCOMPARE(painted.pixelColor(painted.width() - 1, 0).rgb(), expected.rgb());
        // The caption in white on the navy, black on the lighter ones.
        const QColor captionColour = back == Back::Navy ? QColor(Qt::white) : QColor(Qt::black);
        // Read from the palette, not from the pixels, where smoothed letter edges would blend the
        // two colours.
        QCOMPARE(widget->palette().color(QPalette::WindowText), captionColour);
    }

    // Qt keeps ownership of the interface, so it is not deleted here.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

void TestMainWindowDesign::labelsNameTheirBoxes()
{
    // Each label in front of an entry box is its buddy: a screen reader and the keyboard
    // tie the two together.
    const std::pair<const char *, const char *> pairs[] = {
        {"Label1", "txtSt1"}, {"Label2", "txtSt2"}, {"Label3", "txtSt3"}, {"Label4", "Text1"}, {"Label6", "Text2"}};
    for (const auto &[label, box] : pairs) {
        auto *widget = qobject_cast<QLabel *>(control(label));
        QVERIFY2(widget, label);
        QCOMPARE(widget->buddy(), control(box));
    }
    // Label5 stands in front of no entry box, so it must not pass the focus or its name on to one.
    QCOMPARE(qobject_cast<QLabel *>(control("Label5"))->buddy(), nullptr);
}

void TestMainWindowDesign::captionsFitTheirBoxes_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    // Only controls with a fixed caption. Label5 is left out, as it starts with nothing but
    // spaces, and so are the text boxes, which the test has no branch for.
    for (const char *name : {"Label1", "Label2", "Label3", "Label4", "Label6", "Option1", "Option3", "Option4",
                             "Option2", "Option8", "Option5", "Option7", "Option6", "cmdRes", "Command1", "cmdExit"})
        QTest::newRow(name) << QString::fromLatin1(name);
    // clang-format on
}

// The pixels of a widget that are not its background: the caption, an indicator, a frame.
int inkOf(QWidget *widget)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // A corner that nothing is drawn in.
    const QRgb background = image.pixel(image.width() - 1, 0);
    // Each differing pixel counts as one, however faint, so smoothed edges count too. The sum does
    // not depend on where the ink lies, which lets captionsFitTheirBoxes() compare a caption that
    // has moved.
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != background;
    }
    return ink;
}

// Checks the width by measuring words and the height by counting painted pixels, since metrics
// alone would not show a line clipped at the bottom.
void TestMainWindowDesign::captionsFitTheirBoxes()
{
    QFETCH(QString, name);
    QWidget *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);

    QString caption;
    QRect room;
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        // Without word wrap the label would be a single line, and measuring word by word would
        // prove nothing.
        QVERIFY(label->wordWrap());
        caption = label->text();
        // The part left for text once the frame and margins are taken off.
        room = label->contentsRect();
    } else if (auto *option = qobject_cast<WrappingRadioButton *>(widget)) {
        caption = option->text();
        room = option->captionRect();
    } else {
        auto *button = qobject_cast<QPushButton *>(widget);
        QVERIFY(button);
        QStyleOptionButton style;
        // The style works out the contents from the option's rectangle and state, so these are
        // filled in from the button before it is asked.
        style.initFrom(button);
        style.text = button->text();
        caption = button->text();
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &style, button);
    }
    // An empty rectangle would mean that the room was not found, not that the caption is too wide.
    QVERIFY(!room.isEmpty());

    // Lines break only between words: every word fits the width on its own (a push button's
    // caption is one line).
    const QFontMetricsF metrics(widget->font());
    // "   сторона  a" gives "сторона" and "a"; the empty parts between doubled spaces are skipped.
    // A push button's caption stays one piece.
    const QStringList words =
        widget->inherits("QPushButton") ? QStringList{caption} : caption.split(u' ', Qt::SkipEmptyParts);
    for (const QString &word : words) {
        QVERIFY2(metrics.horizontalAdvance(word) <= room.width(),
                 qPrintable(QStringLiteral("\"%1\" is %2 px wide, the room %3 px")
                                .arg(word)
                                .arg(metrics.horizontalAdvance(word))
                                .arg(room.width())));
    }

    // Nothing is cut off at the top or bottom: the same box 40 px taller, where the caption
    // has room to spare, shows not one pixel more of it. (An option button centres its
    // caption and indicator, which then move down by a whole 20 px.)
    if (!widget->inherits("QPushButton")) {
        const QRect geometry = widget->geometry();
        const int ink = inkOf(widget);
        // Option7, for one, goes from 41 to 81 px in height. The width stays, so the lines break
        // at the same words and only the height can change the count.
        widget->resize(geometry.width(), geometry.height() + 40);
        const int roomyInk = inkOf(widget);
        // Put back before the checks, because a failing QVERIFY2 leaves the function at once.
        widget->setGeometry(geometry);
        QVERIFY2(ink == roomyInk, qPrintable(QStringLiteral("%1 px of the caption cut off").arg(roomyInk - ink)));
        // A caption that was not painted at all would give the same zero at both heights, so some
        // ink is required unless there is nothing but spaces.
        QVERIFY(ink > 0 || caption.trimmed().isEmpty());
    }
}

void TestMainWindowDesign::atStart()
{
    auto *shape = m_form->findChild<ShapeMarker *>(QStringLiteral("Shape1"));
    QVERIFY(shape);
    QCOMPARE(shape->geometry(), QRect(640, 0, 121, 113));
    // The window itself is shown by now, so this is the marker's own state, not one taken from a
    // hidden parent.
    QVERIFY(!shape->isVisible());

    // The one line control: from (1920, 5400) to (1680, 5400) twips, in the window text colour.
    QWidget *line = control("Line2");
    QVERIFY(line);
    QVERIFY(line->isVisible());
    // 1680 / 15 = 112 and 5400 / 15 = 360. The line is given from right to left, so its end point
    // is the left edge.
    QCOMPARE(line->geometry().topLeft(), QPoint(112, 360));
    QCOMPARE(line->geometry().height(), 1);
    const QImage painted = line->grab().toImage();
    // x = 8 is halfway along, the line running from 112 to 1920 / 15 = 128.
    QCOMPARE(painted.pixelColor(8, 0).rgb(), m_form->palette().color(QPalette::WindowText).rgb());
    // The hidden line controls are left out altogether.
    for (const char *hidden : {"Line1", "Line3", "Line12"})
        QVERIFY2(!control(hidden), hidden);

    // No number was computed yet.
    const Panel &panel = m_form->panel();
    // QCOMPARE allows floats a relative tolerance, which is nothing at zero, so each value has to
    // be exactly 0.
    for (const float value : {panel.values.a, panel.values.b, panel.values.h, panel.values.x, panel.values.degrees,
                              panel.values.minutes, panel.values.S, panel.values.p})
        QCOMPARE(value, 0.0f);
}

void TestMainWindowDesign::optionButtonsAreOneGroup()
{
    // Finds derived classes too, at any depth, so a ninth option button anywhere in the window
    // would fail the count.
    const QList<QRadioButton *> options = m_form->findChildren<QRadioButton *>();
    QCOMPARE(options.size(), 8);
    for (QRadioButton *option : options)
        QVERIFY2(!option->isChecked(), qPrintable(option->objectName()));
    // Selecting one drops the one before: at most one is ever selected.
    for (QRadioButton *option : options) {
        // setChecked() emits toggled() but not clicked(), so this tries the grouping without a
        // user's click.
        option->setChecked(true);
        for (QRadioButton *other : options)
            QCOMPARE(other->isChecked(), other == option);
    }
}

void TestMainWindowDesign::textBoxesHaveNoLengthCap()
{
    // QLineEdit stops at 32767 characters unless told otherwise; 40000 is past that, and setText()
    // would cut it short.
    const QString pasted(40000, u'7');
    for (const char *name : {"txtSt1", "txtSt2", "txtSt3", "Text1", "Text2", "txtRes"}) {
        auto *box = qobject_cast<QLineEdit *>(control(name));
        QVERIFY(box);
        box->setText(pasted);
        QCOMPARE(box->text().size(), pasted.size());
        // Moves the cursor to the end without selecting, so the typed digits are added and replace
        // nothing: 40000 + 2 = 40002.
        box->end(false);
        QTest::keyClicks(box, QStringLiteral("12"));
        QCOMPARE(box->text().size(), pasted.size() + 2);
    }
}

void TestMainWindowDesign::menu()
{
    const QList<QAction *> bar = m_form->menuBar()->actions();
    QStringList barNames, barCaptions;
    for (QAction *action : bar) {
        barNames << action->objectName();
        barCaptions << action->text();
    }
    // Names and captions are compared as whole lists, so the order counts as well as the content.
    QCOMPARE(barNames, (QStringList{u"Dei"_s, u"avtor"_s, u"exit"_s, u"OS"_s}));
    QCOMPARE(barCaptions, (QStringList{u"действия"_s, u"об авторе"_s, u"выход"_s, u"очистка"_s}));
    // Only the first entry opens a menu; the loop from 1 makes sure that the others act directly.
    QVERIFY(bar[0]->menu());
    for (int i = 1; i < bar.size(); ++i)
        QVERIFY2(!bar[i]->menu(), qPrintable(bar[i]->objectName()));

    QStringList itemNames, itemCaptions;
    const QList<QAction *> items = bar[0]->menu()->actions();
    for (QAction *action : items) {
        itemNames << action->objectName();
        itemCaptions << action->text();
    }
    QCOMPARE(itemNames, (QStringList{u"PR1"_s, u"PR2"_s, u"TR1"_s, u"RB"_s, u"TR2"_s, u"PL"_s, u"KR"_s, u"PR8"_s}));
    QCOMPARE(itemCaptions, (QStringList{u"прямоугольник"_s, u"параллелограмм"_s, u"трапеция"_s, u"ромб"_s,
                                        u"треугольник"_s, u"площадь по Герону"_s, u"площадь круга"_s,
                                        u"площадь треугольника, используя угол между сторонами"_s}));

    // No access keys, shortcuts or check marks; all enabled.
    for (QAction *action : bar + items) {
        // Qt reads "&" in an action's text as the mark of an access key, so the captions must have
        // none.
        QVERIFY2(!action->text().contains(u'&'), qPrintable(action->objectName()));
        QVERIFY2(action->shortcut().isEmpty(), qPrintable(action->objectName()));
        QVERIFY2(!action->isCheckable(), qPrintable(action->objectName()));
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        QVERIFY2(action->isVisible(), qPrintable(action->objectName()));
    }
}

void TestMainWindowDesign::menuAccessibleNames()
{
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(m_form->menuBar());
    QVERIFY(bar);
    QStringList spoken;
    for (int i = 0; i < bar->childCount(); ++i)
        spoken << bar->child(i)->text(QAccessible::Name);
    QCOMPARE(spoken, (QStringList{u"действия"_s, u"об авторе"_s, u"выход"_s, u"очистка"_s}));

    // The drop-down is asked without being opened: its names must be there before the user sees
    // it.
    QAccessibleInterface *dropDown =
        QAccessible::queryAccessibleInterface(m_form->menuBar()->actions().front()->menu());
    QVERIFY(dropDown);
    spoken.clear();
    for (int i = 0; i < dropDown->childCount(); ++i)
        spoken << dropDown->child(i)->text(QAccessible::Name);
    QCOMPARE(spoken, (QStringList{u"прямоугольник"_s, u"параллелограмм"_s, u"трапеция"_s, u"ромб"_s, u"треугольник"_s,
                                  u"площадь по Герону"_s, u"площадь круга"_s,
                                  u"площадь треугольника, используя угол между сторонами"_s}));
}

void TestMainWindowDesign::tabOrderAndFocus()
{
    // QApplication::focusWidget() is null while none of the program's windows is active, and the
    // key clicks below need a widget to go to.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    QCOMPARE(QApplication::focusWidget(), control("txtSt1"));

    // Each Tab moves to the next, and the last leads back to the first.
    const QStringList expected{u"txtSt2"_s,  u"txtSt3"_s,  u"txtRes"_s,  u"cmdRes"_s,  u"cmdExit"_s, u"Command1"_s,
                               u"Option1"_s, u"Option2"_s, u"Option3"_s, u"Option4"_s, u"Option5"_s, u"Option6"_s,
                               u"Option7"_s, u"Text1"_s,   u"Option8"_s, u"Text2"_s,   u"txtSt1"_s};
    QStringList visited;
    QImage focusedOption;
    // Seventeen Tabs for seventeen stops. The start, txtSt1, is not recorded first but comes last
    // in the list, which shows that the chain closes. No option button is selected, and each of
    // the eight is a stop of its own.
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
        // Grabbed during the walk, the only moment when Option6 has the focus.
        if (visited.last() == u"Option6"_s)
            focusedOption = QApplication::focusWidget()->grab().toImage();
    }
    QCOMPARE(visited, expected);
    // The option button with the focus shows it; the same button without does not.
    QVERIFY(!focusedOption.isNull());
    // The focus is back on txtSt1 by now, so this second grab shows the button without it.
    QVERIFY(focusedOption != control("Option6")->grab().toImage());

    // Backwards it is the same chain reversed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Text2"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Option8"_s);
}

void TestMainWindowDesign::resizeMovesNothing()
{
    // Includes children of children. The rectangles are stored in the same order, so one index
    // serves both lists.
    const QList<QWidget *> children = m_form->centralWidget()->findChildren<QWidget *>();
    QList<QRect> before;
    for (QWidget *child : children)
        before << child->geometry();
    // One size smaller and one larger than the 842 × 584 the client area opens with, so that both
    // shrinking and growing are tried.
    for (const QSize size : {QSize(400, 300), QSize(1200, 900)}) {
        m_form->resize(size);
        // A minimum size above 400 × 300 would hold the window back, and the comparison below
        // would then prove less than it seems to.
        QCOMPARE(m_form->size(), size);
        for (qsizetype i = 0; i < children.size(); ++i)
            QCOMPARE(children[i]->geometry(), before[i]);
    }
}

void TestMainWindowDesign::desktopFontLeavesTheControlsAlone()
{
    // A desktop set to a large serif face: the controls, sized by the design, keep theirs.
    const QFont desktop = QApplication::font();
    // Set before the second window is built, so that its constructor meets the large font as it
    // would on such a desktop.
    QApplication::setFont(QFont(u"DejaVu Serif"_s, 20));
    ScriptedDialogs dialogs;
    RecordingSettingsStore settings;
    MainWindow form(dialogs, settings);
    // Put back before the first check: a failing check returns at once and would otherwise leave
    // the serif face to the tests that follow.
    QApplication::setFont(desktop);
    // Between them these cover all four fonts of the table: Label1 has the 13.5 point one, Option8
    // the bold, Label5 the wide face and the rest the default.
    for (const char *name : {"txtSt1", "txtRes", "cmdRes", "Command1", "cmdExit", "Label1", "Option8", "Label5"}) {
        const QWidget *mine = form.findChild<QWidget *>(QString::fromLatin1(name));
        QVERIFY(mine);
        // control() looks in m_form, which was built under the ordinary font and serves as the
        // pattern.
        QCOMPARE(QFontInfo(mine->font()).family(), QFontInfo(control(name)->font()).family());
        QCOMPARE(QFontInfo(mine->font()).pointSizeF(), QFontInfo(control(name)->font()).pointSizeF());
    }
}

void TestMainWindowDesign::rightToLeftLeavesTheDesignAlone()
{
    // As with Qt's -reverse: the window is laid out left to right all the same, and every
    // option button shows its caption as it does there.
    const char *const options[] = {"Option1", "Option2", "Option3", "Option4",
                                   "Option5", "Option6", "Option7", "Option8"};
    // Taken from m_form before the direction changes; the second window is compared with these
    // pictures.
    QList<QImage> leftToRight;
    for (const char *name : options)
        leftToRight.append(control(name)->grab().toImage());
    const QRect firstMenu = m_form->menuBar()->actionGeometry(m_form->menuBar()->actions().constFirst());
    // Restores the direction on every way out, a failed check included. It is declared before the
    // form, so the form is destroyed first, with the direction still right to left.
    struct RightToLeft {
        RightToLeft() { QApplication::setLayoutDirection(Qt::RightToLeft); }
        ~RightToLeft() { QApplication::setLayoutDirection(Qt::LeftToRight); }
    } rightToLeft;
    ScriptedDialogs dialogs;
    RecordingSettingsStore settings;
    MainWindow form(dialogs, settings);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The application's direction reaches a widget that has none of its own, so the window must
    // set left to right itself.
    QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
    // A mirrored menu bar would start from the right edge and give its first entry another
    // rectangle.
    QCOMPARE(form.menuBar()->actionGeometry(form.menuBar()->actions().constFirst()), firstMenu);
    for (qsizetype i = 0; i < leftToRight.size(); ++i) {
        QWidget *mine = form.findChild<QWidget *>(QString::fromLatin1(options[i]));
        QVERIFY(mine);
        // Compared pixel for pixel, so a moved indicator, another alignment or another line break
        // all show.
        QVERIFY2(mine->grab().toImage() == leftToRight[i], options[i]);
    }
}

// Creates the QApplication that the widgets need, then runs the private slots. The class is
// declared in a source file, so its moc output has to be included below it.
QTEST_MAIN(TestMainWindowDesign)
#include "tst_mainwindowdesign.moc"
