// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tavrin: areas of school plane figures.
//
// MainWindow is the one main window, its drawing surface named "Form1" as the design table
// names it. It is built from its design table (formlayout), owns the controls and the
// working values (a Panel), and wires each event to its handler in one table
// (connectHandlers). The handlers live in their subsystems: calc/ the calculators,
// sketch/ the drawings and the shape marker, extras/ clearing, the caption and picture and
// the About window. platform/ stands the forms services on Qt: number text, dialogs behind
// an interface the tests script, the drawing surface, the marker widget, the settings store.

#include "calc/panel.h"

#include <QMainWindow>

#include <functional>

class Dialogs;
class SettingsStore;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    MainWindow(Dialogs &dialogs, SettingsStore &settings, QWidget *parent = nullptr);

    Panel &panel() { return m_panel; }
    Canvas *canvas() const { return m_panel.canvas; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createControls();
    void createMenu();
    void setTabOrder();
    void placeWindow();
    void connectHandlers();
    void connectClick(const char *control, std::function<void()> handler);
    void endProgram();
    void closeOtherWindows();
    void saveGeometry();

    Panel m_panel;
    SettingsStore &m_settings;
};
