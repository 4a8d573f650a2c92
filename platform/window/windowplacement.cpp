// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/windowplacement.h"

#include <QGuiApplication>

bool windowPositionsKnown()
{
    // Every Wayland platform plugin of Qt is named wayland or wayland-<variant>.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
