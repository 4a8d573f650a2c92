// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QToolButton;

// The title bar of a fixed-size window where Qt would otherwise draw one itself. On Wayland,
// a compositor that leaves the frames to its clients (weston, GNOME's mutter) gets them from
// Qt's decoration plugin, which draws minimise and maximise buttons on every window whatever
// its flags say. A fixed-size window there is shown frameless instead, with this bar at its
// top: its title and a close button, nothing to minimise or maximise; dragging the bar moves
// the window. Elsewhere the window manager draws the frame and honours the window's flags.
class FixedWindowTitleBar : public QWidget
{
    Q_OBJECT
public:
    // The height of the title bar Qt draws on Wayland, so that the main window's and these look alike.
    static constexpr int Height = 30;

    // Whether Qt draws the title bars of this session's windows itself: on Wayland, when a
    // shown window with a frame has margins around its contents (none where the compositor
    // draws the frames). Without such a window to judge by, the platform's frame stays.
    static bool qtDrawsTitleBars();

    // Makes the window frameless and puts a title bar at its top, before the window shows.
    // The contents keep their size and places below the bar: a window laid out by a layout
    // gets the bar's height as a margin above it, any other has its children moved down; a
    // fixed height grows by the bar's.
    static FixedWindowTitleBar *addTo(QWidget *window);

    QToolButton *closeButton() const { return m_close; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    explicit FixedWindowTitleBar(QWidget *window);
    void fitToWindow();
    // The title and the cross: dark while the window is active, grey otherwise.
    QColor titleColour() const;
    void showActivation();

    QToolButton *m_close;
};
