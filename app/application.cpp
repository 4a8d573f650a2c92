// SPDX-License-Identifier: GPL-3.0-or-later
#include "application.h"

#include "caretblinklimit.h"
#include "lazyiconstyle.h"
#include "visiblefocusstyle.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTranslator>

void setUpApplication(QApplication &application)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tavrin"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tavrin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrin"));
    // The window's icon in the sizes a window manager draws for a window (title bar, task bar,
    // switcher). Every size is decoded and handed to the X server as the window is created,
    // and the 128 and 256 pixel ones took more time at start than all the rest of the icon:
    // launchers take those from the installed icon theme, through the desktop file.
    // No picture format is loaded before the user picks a picture: the icon's PNGs are read
    // with their format named and no sniffing, as a picture read by its name alone makes Qt
    // load every image-format plugin first; and the style reads its standard icons when they
    // are first drawn.
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        QImageReader reader(QStringLiteral(":/icons/tavrin-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    QApplication::setWindowIcon(icon);
    QApplication::setStyle(new VisibleFocusStyle(new LazyIconStyle));
    new CaretBlinkLimit(&application);
    // Every text the user sees is Russian, whatever the system language: Qt's own buttons
    // too, from the translation built into the program.
    auto *translator = new QTranslator(&application);
    if (translator->load(QStringLiteral(":/translations/qtbase_ru.qm")))
        QCoreApplication::installTranslator(translator);
}
