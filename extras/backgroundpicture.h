// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class Canvas;
class Dialogs;
class QWidget;

// The Click handler of the main window's free area: a new caption, then a background
// picture chosen in the file-open dialog. The dialog keeps the last chosen file name for
// the life of the window and opens on it; a cancelled dialog loads that file again, and
// before any choice a cancel leaves the background plain. A file that cannot be shown
// leaves the previous background and says why; one shown only in part says so after it shows.
class BackgroundPicture : public QObject
{
    Q_OBJECT
public:
    BackgroundPicture(QWidget *window, Canvas *canvas, Dialogs &dialogs);

    void onClick();

    // The file name the dialog holds: its last choice, empty until there was one.
    const QString &fileName() const { return m_fileName; }

private:
    void showPicture();

    QWidget *m_window;
    Canvas *m_canvas;
    Dialogs &m_dialogs;
    QString m_fileName;
};
