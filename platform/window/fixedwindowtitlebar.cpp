// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/fixedwindowtitlebar.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

// As Qt draws its own title bar: the window's icon at the left end, the title centred, the
// close button a thin cross on a square at the right end.
constexpr int IconLeft = 8;
constexpr int IconSide = 20;
constexpr int ButtonSide = 24;
constexpr int ButtonRight = 8;
constexpr qreal CrossPerButton = 1 / 2.3;

// The close button's cross in the title's colour.
QIcon crossIcon(const QColor &colour)
{
    QPixmap pixmap(ButtonSide, ButtonSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5));
    const qreal half = ButtonSide * CrossPerButton / 2;
    const QPointF centre(ButtonSide / 2.0, ButtonSide / 2.0);
    painter.drawLine(centre + QPointF(-half, -half), centre + QPointF(half, half));
    painter.drawLine(centre + QPointF(-half, half), centre + QPointF(half, -half));
    return QIcon(pixmap);
}

} // namespace

bool FixedWindowTitleBar::qtDrawsTitleBars()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return false;
    // A frame the compositor draws is no part of the window, and Qt gives it no margins;
    // the frame Qt draws is, and has them. A frameless window or a menu has neither.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [](const QWindow *window) {
        return window->isVisible() && !(window->flags() & Qt::FramelessWindowHint) && window->frameMargins().top() > 0;
    });
}

FixedWindowTitleBar *FixedWindowTitleBar::addTo(QWidget *window)
{
    // Qt lets no title bar hint stand beside the frameless one: they go, the bar draws them.
    constexpr Qt::WindowFlags TitleBarHints = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                              | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint
                                              | Qt::WindowContextHelpButtonHint;
    window->setWindowFlags((window->windowFlags() & ~TitleBarHints) | Qt::FramelessWindowHint);
    if (window->layout()) {
        // The layout fits the window to its contents and this margin, fixed size or not.
        QMargins margins = window->contentsMargins();
        margins.setTop(margins.top() + Height);
        window->setContentsMargins(margins);
    } else {
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->move(child->pos() + QPoint(0, Height));
        if (window->minimumHeight() == window->maximumHeight())
            window->setFixedHeight(window->maximumHeight() + Height);
        else
            window->resize(window->width(), window->height() + Height);
    }
    return new FixedWindowTitleBar(window);
}

FixedWindowTitleBar::FixedWindowTitleBar(QWidget *window)
    : QWidget(window)
    , m_close(new QToolButton(this))
{
    setObjectName(QStringLiteral("fixedWindowTitleBar"));
    setAccessibleName(window->windowTitle());
    m_close->setObjectName(QStringLiteral("fixedWindowCloseButton"));
    m_close->setAccessibleName(QStringLiteral("Закрыть"));
    m_close->setToolTip(QStringLiteral("Закрыть"));
    m_close->setIconSize(QSize(ButtonSide, ButtonSide));
    m_close->setAutoRaise(true);
    // The window's keyboard focus and its default button stay where the window put them;
    // Esc closes it as before.
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QToolButton::clicked, window, &QWidget::close);
    window->installEventFilter(this);
    showActivation();
    fitToWindow();
    raise();
}

void FixedWindowTitleBar::fitToWindow()
{
    const QWidget *window = parentWidget();
    setGeometry(0, 0, window->width(), Height);
    m_close->setGeometry(width() - ButtonRight - ButtonSide, (Height - ButtonSide) / 2, ButtonSide, ButtonSide);
}

bool FixedWindowTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize: fitToWindow(); break;
        case QEvent::WindowTitleChange:
            setAccessibleName(parentWidget()->windowTitle());
            update();
            break;
        case QEvent::ActivationChange: showActivation(); break;
        case QEvent::Paint: {
            // Without a frame the window would melt into one of the same colour beneath it:
            // a line round it, drawn before its children.
            QPainter painter(parentWidget());
            painter.setPen(palette().color(QPalette::Mid));
            painter.drawRect(parentWidget()->rect().adjusted(0, 0, -1, -1));
            break;
        }
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QColor FixedWindowTitleBar::titleColour() const
{
    return palette().color(isActiveWindow() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
}

void FixedWindowTitleBar::showActivation()
{
    m_close->setIcon(crossIcon(titleColour()));
    update();
}

void FixedWindowTitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    // The bar's share of the line round the window.
    painter.setPen(colours.color(QPalette::Mid));
    painter.drawPolyline(
        QPolygon{QPoint(0, height()), QPoint(0, 0), QPoint(width() - 1, 0), QPoint(width() - 1, height())});
    const QIcon icon = window()->windowIcon();
    if (!icon.isNull())
        icon.paint(&painter, QRect(IconLeft, (Height - IconSide) / 2, IconSide, IconSide));

    // Centred on the bar, or as near as the icon and the button leave room for.
    const int side = std::max(IconLeft + IconSide, ButtonRight + ButtonSide) + IconLeft;
    const QRect room = rect().adjusted(side, 0, -side, 0);
    painter.setPen(titleColour());
    const QString title = fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, room.width());
    painter.drawText(room, Qt::AlignCenter | Qt::TextSingleLine, title);
}

void FixedWindowTitleBar::mousePressEvent(QMouseEvent *event)
{
    // The compositor moves the window: a Wayland client cannot place it itself.
    if (event->button() == Qt::LeftButton) {
        if (QWindow *handle = window()->windowHandle())
            handle->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
