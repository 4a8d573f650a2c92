#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on an X display of its own, as a user meets it.

    realwindow.py PROGRAM CLOSER

First, runs PROGRAM with a home and a configuration folder of its own through CLOSER (which
starts Xvfb, waits until the window "Zemrik" is mapped and sends it WM_DELETE_WINDOW), then
checks that the program ended with exit code 0 and that its settings file holds the
window's place and size in twips. The display has no window manager, so the window has no
frame and opens with its client area at 1440, 1260 twips, 12630 twips wide, the menu bar
above it.

Then, with a settings file already there, clicks the button "выход" with the mouse: the
program ends with exit code 0 and the file is left exactly as it was.

Last, closes the window from outside and kills the program the moment its window is gone
from the screen: the settings file already holds all four values, with no temporary or
lock file left beside it.
"""

import configparser
import contextlib
import os
import subprocess
import sys
import tempfile
import time


def fail(message):
    print("realwindow: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    program, closer = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, "config")
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config)
        try:
            result = subprocess.run([sys.executable, closer, program, "Zemrik"], env=environment, timeout=120)
        except subprocess.TimeoutExpired:
            fail("the program did not end")
        if result.returncode == 124:
            fail("the window never showed, or the close request did not end the program")
        if result.returncode == 125:
            fail("no X display could be started (the reason is above)")
        if result.returncode != 0:
            fail("the program ended with exit code %d" % result.returncode)

        check_settings(os.path.join(config, "Tavrin", "Tavrin.conf"))
        print("realwindow: closed with exit code 0")

    exit_by_button(program, closer)
    killed_after_close(program, closer)


def check_settings(path):
    """Fails unless the file holds the four values of a window at its design place."""
    if not os.path.isfile(path):
        fail("no settings file at " + path)
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    if parser.sections() != ["Settings"]:
        fail("settings sections %s, expected only Settings" % parser.sections())
    values = dict(parser["Settings"])
    if sorted(values) != ["MainHeight", "MainLeft", "MainTop", "MainWidth"]:
        fail("settings keys %s" % sorted(values))
    if values["MainLeft"] != "1440" or values["MainWidth"] != "12630":
        fail("left %s and width %s, expected 1440 and 12630" % (values["MainLeft"], values["MainWidth"]))
    top, height = int(values["MainTop"]), int(values["MainHeight"])
    # The menu bar lies between the window's top and the client area's.
    if not 0 < 1260 - top < 1260 or top + height != 1260 + 8760:
        fail("top %d and height %d do not frame a client area at 1260 twips, 8760 high" % (top, height))
    print("realwindow: settings %s" % values)


@contextlib.contextmanager
def program_on_display(program, closer, home, config):
    """Starts PROGRAM on an Xvfb display of its own and yields the process, the display
    connection and its window "Zemrik" once that is mapped; stops the display afterwards."""
    # Its helpers, without leaving compiled files in the source tree.
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(closer)))
    import closefromoutside
    from Xlib import display

    server, name = closefromoutside.start_display()
    if server is None:
        fail("no X display could be started (the reason is above)")
    try:
        environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, DISPLAY=name)
        environment.pop("QT_QPA_PLATFORM", None)
        child = subprocess.Popen([program], env=environment)
        connection = display.Display(name)
        window = None
        deadline = time.monotonic() + 30
        while window is None and time.monotonic() < deadline and child.poll() is None:
            window = closefromoutside.find_window(connection, "Zemrik")
            if window is None:
                time.sleep(0.1)
        if window is None:
            child.kill()
            child.wait()
            fail("the window never showed")
        yield child, connection, window
    finally:
        closefromoutside.stop_display(server, name)


def killed_after_close(program, closer):
    from Xlib import X, protocol

    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, "config")
        with program_on_display(program, closer, home, config) as (child, connection, window):
            window.change_attributes(event_mask=X.StructureNotifyMask)
            protocols = connection.intern_atom("WM_PROTOCOLS")
            delete = connection.intern_atom("WM_DELETE_WINDOW")
            window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                                           data=(32, [delete, X.CurrentTime, 0, 0, 0])),
                              event_mask=X.NoEventMask)
            connection.flush()
            # The first sign of the window going away, and at once the end of the process:
            # what was not written by then is lost.
            gone = False
            deadline = time.monotonic() + 30
            while not gone and time.monotonic() < deadline:
                if connection.pending_events():
                    event = connection.next_event()
                    gone = event.type in (X.UnmapNotify, X.DestroyNotify)
                elif child.poll() is not None:
                    # It ended before the news reached us: whatever it kept is on disk too.
                    gone = True
                else:
                    time.sleep(0.0005)
            child.kill()
            child.wait()
            if not gone:
                fail("the window did not go away when it was closed")
        path = os.path.join(config, "Tavrin", "Tavrin.conf")
        check_settings(path)
        if sorted(os.listdir(os.path.dirname(path))) != ["Tavrin.conf"]:
            fail("files beside the settings after the kill: %s" % os.listdir(os.path.dirname(path)))
        print("realwindow: killed as its window went away, the settings were complete")


def exit_by_button(program, closer):
    from Xlib import X
    from Xlib.ext import xtest

    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, "config")
        path = os.path.join(config, "Tavrin", "Tavrin.conf")
        os.makedirs(os.path.dirname(path))
        earlier = b"[Settings]\nMainHeight=1\nMainLeft=2\nMainTop=3\nMainWidth=4\n"
        with open(path, "wb") as file:
            file.write(earlier)

        with program_on_display(program, closer, home, config) as (child, connection, window):
            # The button lies at 9960, 7920 twips in the client area, 1215 × 615 in size;
            # the client area is the window's lowest 8760 twips.
            geometry = window.get_geometry()
            origin = window.translate_coords(connection.screen().root, 0, 0)
            client_top = -origin.y + geometry.height - 8760 // 15
            x = -origin.x + (9960 + 1215 // 2) // 15
            y = client_top + (7920 + 615 // 2) // 15
            # Give the window a moment to take input, then move there and click.
            time.sleep(0.5)
            xtest.fake_input(connection, X.MotionNotify, x=x, y=y)
            xtest.fake_input(connection, X.ButtonPress, 1)
            xtest.fake_input(connection, X.ButtonRelease, 1)
            connection.sync()
            try:
                code = child.wait(timeout=30)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
                fail("the click on \"выход\" at %d, %d did not end the program" % (x, y))
        if code != 0:
            fail("\"выход\" ended the program with exit code %d" % code)
        with open(path, "rb") as file:
            if file.read() != earlier:
                fail("\"выход\" changed the settings file")
        if sorted(os.listdir(os.path.dirname(path))) != ["Tavrin.conf"]:
            fail("\"выход\" left files beside the settings: %s" % os.listdir(os.path.dirname(path)))
        print("realwindow: \"выход\" ended the program with exit code 0, settings untouched")


if __name__ == "__main__":
    main()
