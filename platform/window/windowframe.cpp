// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/windowframe.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

// The frame in the X server's pixels: the window's place on the root window, grown by the
// margins the window manager publishes in _NET_FRAME_EXTENTS. Empty when it publishes none.
QRect x11Frame(xcb_connection_t *connection, xcb_window_t window)
{
    static constexpr char Name[] = "_NET_FRAME_EXTENTS";
    const ReplyPointer<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof Name - 1, Name), nullptr));
    const ReplyPointer<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE || !geometry)
        return {};
    const ReplyPointer<xcb_get_property_reply_t> extents(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    const ReplyPointer<xcb_translate_coordinates_reply_t> origin(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, geometry->root, 0, 0), nullptr));
    if (!extents || !origin || extents->format != 32 || xcb_get_property_value_length(extents.get()) != 16)
        return {};
    // Left, right, top, bottom.
    const auto *margins = static_cast<const quint32 *>(xcb_get_property_value(extents.get()));
    return QRect(origin->dst_x - int(margins[0]), origin->dst_y - int(margins[2]),
                 geometry->width + int(margins[0] + margins[1]), geometry->height + int(margins[2] + margins[3]));
}

} // namespace

QRect currentFrameGeometry(const QWidget *window)
{
    const QRect known = window->frameGeometry();
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !window->testAttribute(Qt::WA_WState_Created))
        return known;
    const QRect native = x11Frame(x11->connection(), xcb_window_t(window->winId()));
    if (native.isEmpty())
        return known;
    // In the window's pixels, as Qt's frame is, at any scale factor.
    const qreal ratio = window->devicePixelRatioF();
    return QRect(int(std::lround(native.x() / ratio)), int(std::lround(native.y() / ratio)),
                 int(std::lround(native.width() / ratio)), int(std::lround(native.height() / ratio)));
}
