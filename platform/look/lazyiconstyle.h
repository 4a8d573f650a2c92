// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The application's style, whose standard icons are read only when one is first drawn.
//
// Qt's styles build a standard icon from picture files as soon as it is asked for, and the
// first picture file read by name makes Qt load every image-format plugin it has, with their
// libraries. The menu bar asks for its overflow button's icon when it is created, so a plain
// window pays for all the picture formats at start, before any picture is chosen. Here the
// icon is a stand-in that asks the style for the real one on first use: the overflow button
// shows only when the menu bar is too narrow, and until then nothing is read.
class LazyIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    LazyIconStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
