// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include "platform/look/caretblinklimit.h"
#include "platform/look/lazyiconstyle.h"
#include "platform/look/pngiconengine.h"
#include "platform/look/systemface.h"
#include "platform/look/visiblefocusstyle.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

void setUpApplication(QApplication &application)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tavrin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrin"));
    // The window's icon in the sizes window managers draw (title bar, task bar, switcher):
    // 16, 32 and 48 pixels, each decoded only as the X server is handed the icon when the
    // window is created. Every size listed is decoded and sent then, so the icon lists no
    // more; launchers take the scalable one and the large ones from the installed icon theme,
    // through the desktop file. No picture format is loaded before the user picks a picture:
    // the icon's PNGs are read with their format named and no sniffing, and the style reads
    // its standard icons when they are first drawn.
    QApplication::setWindowIcon(QIcon(new PngIconEngine(QStringLiteral(":/icons/tavrin-%1.png"), {16, 32, 48})));
    QApplication::setStyle(new VisibleFocusStyle(new LazyIconStyle));
    // The desktop's font, drawn in the menu bar and Qt's dialogs, by the name of its face.
    // Set only where the name changes, so that a desktop theme's font still follows the
    // desktop's settings as they change.
    const QFont desktopFont = QApplication::font();
    if (const QFont named = withSystemFace(desktopFont); named != desktopFont)
        QApplication::setFont(named);
    new CaretBlinkLimit(&application);
    // Every text the user sees is Russian, whatever the system language: Qt's own buttons
    // too, from the translation built into the program.
    auto *translator = new QTranslator(&application);
    if (translator->load(QStringLiteral(":/translations/qtbase_ru.qm")))
        QCoreApplication::installTranslator(translator);
}
