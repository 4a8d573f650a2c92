// SPDX-License-Identifier: GPL-3.0-or-later
// A weston module for the Wayland test: on the signal SIGRTMIN + 3 the compositor asks every
// window on the screen to close (xdg_toplevel.close), as it does when the user closes a window
// from the compositor's side. weston keeps the usual signals to itself (SIGUSR1 for Xwayland;
// weston 14 ends on SIGUSR2), hence a real-time one. Loaded with weston --modules=PATH.
#include <signal.h>
#include <wayland-server-core.h>

#include <libweston/libweston.h>
#if __has_include(<libweston/desktop.h>)
#include <libweston/desktop.h>
#else
#include <libweston-desktop/libweston-desktop.h>
#endif

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]);

static int close_every_window(int signal_number, void *data)
{
    struct weston_compositor *compositor = data;
    struct weston_view *view;
    (void)signal_number;
    // The views on the screen, as the last repaint stacked them.
    wl_list_for_each(view, &compositor->view_list, link)
    {
        if (weston_surface_is_desktop_surface(view->surface))
            weston_desktop_surface_close(weston_surface_get_desktop_surface(view->surface));
    }
    return 0;
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[])
{
    (void)argc;
    (void)argv;
    struct wl_event_loop *loop = wl_display_get_event_loop(compositor->wl_display);
    return wl_event_loop_add_signal(loop, SIGRTMIN + 3, close_every_window, compositor) ? 0 : -1;
}
