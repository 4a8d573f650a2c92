// SPDX-License-Identifier: GPL-3.0-or-later
#include "extras/backgroundpicture.h"

#include "pictures/pictureformats.h"
#include "pictures/pictureloader.h"
#include "platform/dialogs.h"
#include "platform/localfilename.h"
#include "platform/widgets/canvas.h"
#include "platform/window/windowcaption.h"

#include <QDir>
#include <QScreen>
#include <QWidget>

// Handles a click on the free area by asking for a caption and then a picture file, which it loads
// and puts on the canvas. onClick updates m_fileName and calls showPicture, which either replaces
// the picture or warns. The name is kept even when loading fails, so the next dialog is given it
// again. The window is this object's parent and deletes it; the canvas and the dialogs are only
// borrowed.
BackgroundPicture::BackgroundPicture(QWidget *window, Canvas *canvas, Dialogs &dialogs)
    : QObject(window)
    , m_window(window)
    , m_canvas(canvas)
    , m_dialogs(dialogs)
{}

void BackgroundPicture::onClick()
{
    setWindowCaption(m_window, m_dialogs.prompt(m_window, QStringLiteral("название формы")));

    const QString chosen = m_dialogs.openFile(m_window, m_fileName, pictureFileFilters());
    if (!chosen.isEmpty())
        m_fileName = chosen;
    showPicture();
    m_window->activateWindow();
}

void BackgroundPicture::showPicture()
{
    if (m_fileName.isEmpty()) {
        m_canvas->setPicture(QImage());
        return;
    }
    // The window can grow at most to the screen: nothing beyond that can ever show.
    QSize visible;
    // Without a screen, visible stays the invalid size of -1 by -1 that QSize starts with, and the
    // loader is given that.
    if (const QScreen *screen = m_window->screen())
        visible = screen->availableVirtualSize();
    const LoadedPicture loaded = PictureLoader::load(m_fileName, visible);
    const QString shownName = QDir::toNativeSeparators(LocalFileName::shown(m_fileName));
    if (!loaded.ok()) {
        m_dialogs.warning(m_window,
                          QStringLiteral("Рисунок из файла «%1» не показан: %2.").arg(shownName, loaded.error));
        return;
    }
    // The part that was drawn shows first, so the warning is read with it in view.
    m_canvas->setPicture(loaded.image);
    if (!loaded.notice.isEmpty())
        m_dialogs.warning(
            m_window, QStringLiteral("Рисунок из файла «%1» показан не полностью: %2.").arg(shownName, loaded.notice));
}
