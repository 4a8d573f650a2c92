#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on an X display of its own, as a user meets it.

    realwindow.py PROGRAM CLOSER

Runs PROGRAM with a home and a configuration folder of its own through CLOSER (which starts
Xvfb, waits until the window "Zemrik" is mapped and sends it WM_DELETE_WINDOW), then checks
that the program ended with exit code 0 and that its settings file holds the window's place
and size in twips. The display has no window manager, so the window has no frame and opens
with its client area at 1440, 1260 twips, 12630 twips wide, the menu bar above it.
"""

import configparser
import os
import subprocess
import sys
import tempfile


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
            fail("no X display could be started (is Xvfb installed?)")
        if result.returncode != 0:
            fail("the program ended with exit code %d" % result.returncode)

        path = os.path.join(config, "Tavrin", "Tavrin.conf")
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
        print("realwindow: exit code 0, settings %s" % values)


if __name__ == "__main__":
    main()
