#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the program on an X display of its own and closes its main window from outside.

    closefromoutside.py PROGRAM TITLE [--as-nobody] [--within SECONDS]

Starts Xvfb, starts PROGRAM on it, waits until a window titled TITLE is mapped, then sends
it the WM_DELETE_WINDOW message a window manager sends for the frame's close button.
Exits with the program's own exit code; 124 if the window never showed or the program
did not end; 125 if the display could not be started, after saying why on stderr. With
--as-nobody, a root caller runs the program as the user nobody, for whom permissions are
not waived. The window has 30 seconds to show, or those that --within gives (for a PROGRAM
that builds the program first).
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display, protocol

# The helper beside this file, without leaving compiled files in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdisplay  # noqa: E402


def start_display():
    """Xvfb on a display of its own, or None, None after saying on stderr why there is none."""
    try:
        return xdisplay.start()
    except xdisplay.NoDisplay as reason:
        print("closefromoutside: no X display: %s" % reason, file=sys.stderr)
        return None, None


def stop_display(server, name):
    xdisplay.stop(server, name)


def find_window(connection, title):
    net_wm_name = connection.intern_atom("_NET_WM_NAME")
    utf8 = connection.intern_atom("UTF8_STRING")
    pending = [connection.screen().root]
    while pending:
        window = pending.pop()
        try:
            name = window.get_full_property(net_wm_name, utf8)
            attributes = window.get_attributes()
            if name and name.value.decode("utf-8", "replace") == title \
                    and attributes.map_state == X.IsViewable:
                return window
            pending.extend(window.query_tree().children)
        except Exception:
            continue
    return None


def main():
    program, title = sys.argv[1], sys.argv[2]
    options = sys.argv[3:]
    as_nobody = "--as-nobody" in options
    within = float(options[options.index("--within") + 1]) if "--within" in options else 30
    server, name = start_display()
    if server is None:
        return 125
    runtime = None
    try:
        environment = dict(os.environ, DISPLAY=name)
        environment.pop("QT_QPA_PLATFORM", None)

        if as_nobody and os.getuid() == 0:
            # The caller's runtime folder is not nobody's: Qt would make /tmp/runtime-nobody.
            runtime = tempfile.mkdtemp(prefix="tavrin-runtime-")
            os.chown(runtime, 65534, 65534)
            environment["XDG_RUNTIME_DIR"] = runtime

        def drop_privileges():
            if as_nobody and os.getuid() == 0:
                os.setgroups([])
                os.setgid(65534)
                os.setuid(65534)

        child = subprocess.Popen([program], env=environment, preexec_fn=drop_privileges)
        connection = display.Display(name)
        deadline = time.monotonic() + within
        window = None
        while window is None and time.monotonic() < deadline and child.poll() is None:
            window = find_window(connection, title)
            if window is None:
                time.sleep(0.1)
        if window is None:
            child.kill()
            child.wait()
            return 124
        protocols = connection.intern_atom("WM_PROTOCOLS")
        delete = connection.intern_atom("WM_DELETE_WINDOW")
        message = protocol.event.ClientMessage(window=window, client_type=protocols,
                                               data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(message, event_mask=X.NoEventMask)
        connection.flush()
        try:
            return child.wait(timeout=30)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
            return 124
    finally:
        stop_display(server, name)
        if runtime is not None:
            shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
