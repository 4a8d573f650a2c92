#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a command on an X display of its own, and ends the display with it.

    onxvfb.py [--screen=WxHxDEPTH] COMMAND [ARGUMENT...]

Exits with the command's exit code, or 125 after saying why no display could be started.
Unlike xvfb-run, the display's number is the first that Xvfb itself finds free, and the
server has ended, its socket and lock file gone, by the time this exits.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xdisplay  # noqa: E402


def main():
    command = sys.argv[1:]
    screen = '1280x1024x24'
    if command and command[0].startswith('--screen='):
        screen = command.pop(0)[len('--screen='):]
    if not command:
        sys.exit(__doc__)
    try:
        server, name = xdisplay.start(screen=screen)
    except xdisplay.NoDisplay as reason:
        print('onxvfb: no X display: %s' % reason, file=sys.stderr)
        return 125
    try:
        return subprocess.call(command, env=dict(os.environ, DISPLAY=name))
    finally:
        xdisplay.stop(server, name)


if __name__ == '__main__':
    sys.exit(main())
