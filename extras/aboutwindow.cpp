// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/aboutwindow.h"

#include "platform/look/colours.h"
#include "platform/look/fonts.h"
#include "platform/look/twips.h"
#include "platform/widgets/clickswallowinglabel.h"
#include "platform/widgets/linecontrol.h"
#include "platform/window/fixedwindowtitlebar.h"

#include <QApplication>
#include <QPushButton>

namespace {

// Where the window lies, in twips: its client area on the screen.
constexpr int ClientLeft = 2340;
constexpr int ClientTop = 1935;
constexpr int ClientWidth = 8925;
constexpr int ClientHeight = 5355;

constexpr std::uint32_t TitleColour = 0x0000C0;
constexpr std::uint32_t SeparatorShadow = 0x808080;
constexpr std::uint32_t SeparatorLight = 0xFFFFFF;

const char *const IconResource = ":/icons/tavrin-32x32-16colours.png";

} // namespace

QString AboutWindow::credits()
{
    // Sentences, each from a line of its own, all above the separator.
    return QStringLiteral("Таврин — площади фигур.\n"
                          "Учебная программа свободного проекта Таврин на Qt 6.");
}

AboutWindow::AboutWindow()
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("об авторе"));
    const QRect client = twipsRect(ClientLeft, ClientTop, ClientWidth, ClientHeight);
    setFixedSize(client.size());
    setGeometry(client);
    createControls();
    // Where Qt would draw the title bar, with buttons this window must not have: one of
    // our own above the client area.
    if (FixedWindowTitleBar::qtDrawsTitleBars())
        FixedWindowTitleBar::addTo(this);
}

void AboutWindow::createControls()
{
    // In the order of the layout: what comes later lies above what came before, but for
    // the separator.
    auto *iconBox = new QLabel(this);
    iconBox->setObjectName(QStringLiteral("picIcon"));
    iconBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    iconBox->setLineWidth(2);
    iconBox->setAlignment(Qt::AlignCenter);
    const QPixmap icon(QString::fromLatin1(IconResource));
    iconBox->setPixmap(icon);
    // The box fits itself to its picture and its border.
    const int border = 2 * iconBox->frameWidth();
    iconBox->setGeometry(QRect(twipsRect(240, 240, 0, 0).topLeft(), icon.size() + QSize(border, border)));

    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setGeometry(twipsRect(7320, 4800, 1260, 345));
    okButton->setDefault(true);
    okButton->setFocus();
    connect(okButton, &QPushButton::clicked, this, &QWidget::close);

    // The design's colours, for a light window: on a dark one each stands out from it.
    const QColor window = palette().color(QPalette::Window);
    const auto shown = [&window](std::uint32_t bgr) { return designColourOn(window, bgrColour(bgr)); };

    auto *shadow = new LineControl(QPointF(90, 2445), QPointF(5654, 2445), shown(SeparatorShadow), 1, this);
    shadow->setObjectName(QStringLiteral("Line1_1"));

    auto *creditsLabel = new ClickSwallowingLabel(credits(), this);
    creditsLabel->setObjectName(QStringLiteral("lblTitle"));
    creditsLabel->setGeometry(twipsRect(1050, 240, 7365, 4200));
    creditsLabel->setFont(designFont(DesignFace::SansSerif, 24));
    creditsLabel->setWordWrap(true);
    creditsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = creditsLabel->palette();
    palette.setColor(QPalette::WindowText, shown(TitleColour));
    creditsLabel->setPalette(palette);
    creditsLabel->setBackgroundRole(QPalette::Window);
    creditsLabel->setAutoFillBackground(true);

    auto *light = new LineControl(QPointF(105, 2460), QPointF(5654, 2460), shown(SeparatorLight), 2, this);
    light->setObjectName(QStringLiteral("Line1_0"));
    // Both lines of the separator lie above the opaque credits, or the grey one would show
    // only as a stub left of them; the grey line is above the white one where they meet.
    shadow->raise();
}

void AboutWindow::bringToFront()
{
    // Minimised by the window manager (a window list, "show the desktop"): shown again.
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    // Some window managers (openbox) map a utility window without the keyboard focus,
    // which would leave Enter and Esc to the main window: the window asks for it.
    activateWindow();
}

void AboutWindow::setProgramTitle()
{
    setWindowTitle(QStringLiteral("About ") + QCoreApplication::applicationName());
}

AboutWindow *AboutWindow::openOrRaise()
{
    // A closed window lingers, hidden, until its deletion comes round: it does not count.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *about = qobject_cast<AboutWindow *>(window); about && about->isVisible()) {
            about->bringToFront();
            return about;
        }
    }
    auto *about = new AboutWindow;
    about->setProgramTitle();
    about->show();
    about->bringToFront();
    return about;
}
