// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mainwindow.h"

#include "app/formlayout.h"
#include "calc/angle.h"
#include "calc/figures.h"
#include "calc/heron.h"
#include "calc/steps.h"
#include "extras/aboutwindow.h"
#include "extras/backgroundpicture.h"
#include "extras/clearcommands.h"
#include "platform/dialogs.h"
#include "platform/look/fonts.h"
#include "platform/look/twips.h"
#include "platform/numbertext.h"
#include "platform/settingsstore.h"
#include "platform/widgets/canvas.h"
#include "platform/widgets/clickswallowinglabel.h"
#include "platform/widgets/linecontrol.h"
#include "platform/widgets/shapemarker.h"
#include "platform/widgets/wrappingradiobutton.h"
#include "platform/window/windowframe.h"
#include "platform/window/windowplacement.h"
#include "sketch/sketches.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace {

QFont fontFor(formlayout::Font font, const QFont &windowFont)
{
    switch (font) {
    case formlayout::Font::Default: return windowFont;
    case formlayout::Font::SansSerif13_5: return designFont(DesignFace::SansSerif, 13.5);
    case formlayout::Font::SansSerif12Bold: return designFont(DesignFace::SansSerif, 12, true);
    case formlayout::Font::ReferenceSansSerif14_25: return designFont(DesignFace::ReferenceSansSerif, 14.25);
    }
    return windowFont;
}

QWidget *makeControl(const formlayout::ControlRow &row, QWidget *parent)
{
    const QString caption = row.caption.toString();
    switch (row.kind) {
    case formlayout::Kind::Label: {
        auto *label = new ClickSwallowingLabel(caption, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    }
    case formlayout::Kind::TextBox: {
        auto *box = new QLineEdit(caption, parent);
        // A pupil may paste any text, however long.
        box->setMaxLength(std::numeric_limits<int>::max());
        return box;
    }
    case formlayout::Kind::OptionButton: return new WrappingRadioButton(caption, parent);
    case formlayout::Kind::CommandButton: {
        auto *button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        return button;
    }
    case formlayout::Kind::Shape: return new ShapeMarker(parent);
    }
    return nullptr;
}

} // namespace

MainWindow::MainWindow(Dialogs &dialogs, SettingsStore &settings, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
{
    m_panel.window = this;
    m_panel.dialogs = &dialogs;
    setWindowTitle(formlayout::Caption.toString());
    // The design places every control from the left, and the option buttons wrap their
    // captions from the left of the indicator: a right-to-left desktop (or Qt's -reverse)
    // leaves this window as designed.
    setLayoutDirection(Qt::LeftToRight);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    createControls();
    createMenu();
    setTabOrder();
    placeWindow();
    connectHandlers();
}

void MainWindow::createControls()
{
    auto *canvas = new Canvas(this);
    canvas->setObjectName(QStringLiteral("Form1"));
    canvas->setFillColour(bgrColour(formlayout::FillColour));
    setCentralWidget(canvas);
    // The boxes and buttons have fixed sizes, so the captions the design leaves in the
    // window's font get a fixed one too, whatever the desktop's font: the plain face at
    // 9.75 pt, 13 pixels at 96 dpi.
    canvas->setFont(designFont(DesignFace::SansSerif, 9.75));
    m_panel.canvas = canvas;

    for (const formlayout::ControlRow &row : formlayout::controls()) {
        QWidget *control = makeControl(row, canvas);
        control->setObjectName(QString::fromLatin1(row.name));
        control->setGeometry(twipsRect(row.left, row.top, row.width, row.height));
        control->setFont(fontFor(row.font, canvas->font()));
        if (row.backColour) {
            // The caption's colour is left to us: whichever of black and white reads better.
            const QColor back = systemColour(*row.backColour, control->palette());
            control->setPalette(paletteOnBackColour(control->palette(), back));
            control->setBackgroundRole(QPalette::Window);
            control->setAutoFillBackground(true);
        }
        // Labels and buttons are spoken by their captions, which Qt publishes itself (and a
        // label's name follows its text, as the formula caption changes); the entry boxes
        // are named here.
        if (!row.accessibleName.isEmpty())
            control->setAccessibleName(row.accessibleName.toString());
    }
    for (const formlayout::ControlRow &row : formlayout::controls()) {
        if (row.buddy) {
            canvas->findChild<QLabel *>(QString::fromLatin1(row.name))
                ->setBuddy(canvas->findChild<QWidget *>(QString::fromLatin1(row.buddy)));
        }
    }
    for (const formlayout::LineRow &row : formlayout::lines()) {
        auto *line = new LineControl(QPointF(row.x1, row.y1), QPointF(row.x2, row.y2),
                                     systemColour(SystemColour::WindowText, palette()), 1, canvas);
        line->setObjectName(QString::fromLatin1(row.name));
    }

    const auto find = [canvas](const char *name) { return canvas->findChild<QLineEdit *>(QString::fromLatin1(name)); };
    m_panel.sideA = find("txtSt1");
    m_panel.sideB = find("txtSt2");
    m_panel.height = find("txtSt3");
    m_panel.angleDegrees = find("Text1");
    m_panel.angleMinutes = find("Text2");
    m_panel.result = find("txtRes");
    m_panel.formula = canvas->findChild<QLabel *>(QStringLiteral("Label5"));
    m_panel.marker = canvas->findChild<ShapeMarker *>(QStringLiteral("Shape1"));
    m_panel.marker->setVisible(false);
    m_panel.marker->setFillColour(bgrColour(formlayout::MarkerFillColour));
    m_panel.marker->setBorderWidth(formlayout::MarkerBorderWidth);
}

void MainWindow::createMenu()
{
    QMenu *dropDown = nullptr;
    for (const formlayout::MenuRow &row : formlayout::menu()) {
        const QString caption = row.caption.toString();
        switch (row.kind) {
        case formlayout::MenuKind::DropDown:
            dropDown = menuBar()->addMenu(caption);
            dropDown->setObjectName(QString::fromLatin1(row.name));
            dropDown->menuAction()->setObjectName(QString::fromLatin1(row.name));
            break;
        case formlayout::MenuKind::Item:
            dropDown->addAction(caption)->setObjectName(QString::fromLatin1(row.name));
            break;
        case formlayout::MenuKind::Command:
            menuBar()->addAction(caption)->setObjectName(QString::fromLatin1(row.name));
            break;
        }
    }
}

void MainWindow::setTabOrder()
{
    QWidget *previous = nullptr;
    for (const char *name : formlayout::tabOrder()) {
        QWidget *control = centralWidget()->findChild<QWidget *>(QString::fromLatin1(name));
        control->setFocusPolicy(Qt::StrongFocus);
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
    centralWidget()->findChild<QWidget *>(QString::fromLatin1(formlayout::tabOrder().front()))->setFocus();
}

void MainWindow::placeWindow()
{
    // The design places the client area; the menu bar sits above it, inside the frame.
    const int menuHeight = menuBar()->sizeHint().height();
    const QRect design(
        twipsToWholePixels(formlayout::ClientLeft), twipsToWholePixels(formlayout::ClientTop) - menuHeight,
        twipsToWholePixels(formlayout::ClientWidth), twipsToWholePixels(formlayout::ClientHeight) + menuHeight);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        setGeometry(design);
        return;
    }
    // The frame is not known before the window shows: room for a title bar and borders.
    const QMargins frame(4, 2 * menuHeight, 4, 4);
    const QRect available = screen->availableGeometry();
    if (available.contains(design + frame)) {
        setGeometry(design);
        return;
    }
    // Larger than the screen (a high scale factor, a small screen): the window fits the
    // screen, and its client area scrolls over the design, so every control can be reached.
    auto *scrolled = new QScrollArea(this);
    scrolled->setObjectName(QStringLiteral("Form1Scroll"));
    scrolled->setFrameShape(QFrame::NoFrame);
    scrolled->setWidgetResizable(true);
    m_panel.canvas->setMinimumSize(design.width(), design.height() - menuHeight);
    scrolled->setWidget(takeCentralWidget());
    setCentralWidget(scrolled);
    const QRect room = available - frame;
    // A scroll bar across one way takes room the other way too.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrolled);
    QSize size = design.size();
    if (size.height() > room.height())
        size.rwidth() += bar;
    if (size.width() > room.width())
        size.rheight() += bar;
    QRect fitted = design;
    fitted.setSize(size.boundedTo(room.size()));
    fitted.moveLeft(std::clamp(design.left(), room.left(), room.right() + 1 - fitted.width()));
    fitted.moveTop(std::clamp(design.top(), room.top(), room.bottom() + 1 - fitted.height()));
    setGeometry(fitted);
}

void MainWindow::connectHandlers()
{
    // Every event that runs program code, in one place.
    auto *background = new BackgroundPicture(this, m_panel.canvas, *m_panel.dialogs);
    const auto calculator = [this](Calculator calculator) {
        return [this, calculator] { runCalculator(m_panel, calculator); };
    };
    const std::pair<const char *, std::function<void()>> clicks[] = {
        {"Option1", calculator(rectangleFromBoxes)},
        {"Option2", calculator(parallelogramFromBoxes)},
        {"Option3", calculator(trapezoidFromBoxes)},
        {"Option4", calculator(rhombus)},
        {"Option5", calculator(triangleFromBoxes)},
        {"Option6", calculator(heronFromBoxes)},
        {"Option7", calculator(circleWithMarker)},
        {"Option8", calculator(angleTriangleFromBoxes)},
        {"PR1", calculator(rectangleFromPrompts)},
        {"PR2", calculator(parallelogramFromPrompts)},
        {"TR1", calculator(trapezoidFromPrompts)},
        {"RB", calculator(rhombus)},
        {"TR2", calculator(triangleFromPrompts)},
        {"PL", calculator(heronFromPrompts)},
        {"KR", calculator(circleWithDisc)},
        {"PR8", calculator(angleTriangleFromPrompts)},
        {"cmdRes", [this] { showAllSketches(*m_panel.canvas, *m_panel.marker); }},
        {"cmdExit", [this] { endProgram(); }},
        {"exit", [this] { endProgram(); }},
        {"Command1", [this] { runClearCommand(ClearCommand::Button, this); }},
        {"OS", [this] { runClearCommand(ClearCommand::Menu, this); }},
        {"Form1", [background] { background->onClick(); }},
        {"avtor", [] { AboutWindow::openOrRaise(); }},
    };
    for (const auto &[control, handler] : clicks)
        connectClick(control, handler);
}

void MainWindow::connectClick(const char *control, std::function<void()> handler)
{
    const QString name = QString::fromLatin1(control);
    if (auto *button = centralWidget()->findChild<QAbstractButton *>(name)) {
        connect(button, &QAbstractButton::clicked, this, handler);
        return;
    }
    if (auto *action = menuBar()->findChild<QAction *>(name)) {
        connect(action, &QAction::triggered, this, handler);
        return;
    }
    if (name == QLatin1String("Form1")) {
        connect(m_panel.canvas, &Canvas::clicked, this, handler);
        return;
    }
    qFatal("MainWindow: no control named %s to wire", control);
}

void MainWindow::endProgram()
{
    // At once: no close handler runs, nothing is saved.
    QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    closeOtherWindows();
    if (!isMinimized())
        saveGeometry();
    event->accept();
}

void MainWindow::closeOtherWindows()
{
    // The other windows, in the order they were first shown; the last shown closes first.
    // A window closing may take others with it, hence the guards.
    QList<QPointer<QWidget>> windows;
    for (QWindow *handle : QGuiApplication::topLevelWindows()) {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == handle)
                windows.append(widget);
        }
    }
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        QWidget *window = *it;
        if (!window || window == this || !window->isVisible())
            continue;
        // Menus, tooltips and the like are no windows of the program's own.
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)
            window->close();
    }
}

void MainWindow::saveGeometry()
{
    const QString application = QCoreApplication::applicationName();
    const QString section = QStringLiteral("Settings");
    const QRect frame = currentFrameGeometry(this);
    const QChar point = decimalPoint();
    const auto twips = [point](int pixels) { return numberToText(float(pixels * TwipsPerPixel), point); };
    const SettingsStore::Entry entries[] = {
        {QStringLiteral("MainLeft"), twips(frame.left())},
        {QStringLiteral("MainTop"), twips(frame.top())},
        {QStringLiteral("MainWidth"), twips(frame.width())},
        {QStringLiteral("MainHeight"), twips(frame.height())},
    };
    // Where the window system keeps the window's place to itself, the place Qt reports is
    // made up: only the size is written, and a place saved earlier stays as it was.
    const std::span<const SettingsStore::Entry> known =
        windowPositionsKnown() ? std::span(entries) : std::span(entries).last(2);
    // The writes in this order, kept on disk in one go before the window goes away. A store
    // that cannot be written loses these values, nothing else: the window closes all the same.
    m_settings.writeAll(application, section, known);
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // Restored from minimised: the system repaints the window, and the drawings are gone.
        if (change->oldState() & Qt::WindowMinimized)
            m_panel.canvas->eraseMarks();
    }
}
