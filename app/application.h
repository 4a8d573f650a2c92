// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

// The application title, the settings' names and Qt's own Russian texts for its dialogs.
void setUpApplication(QApplication &application);
