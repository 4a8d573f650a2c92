#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""An X server that gives the tests no display is reported with its cause: the program
missing, the sockets' folder not open to everyone, a display in use, or what Xvfb said.

    xdisplayreasons.py
"""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
import xdisplay  # noqa: E402

IN_USE = '(EE)\nFatal server error:\n(EE) Server is already active for display 7\n'
NO_SOCKET = ('_XSERVTransmkdir: Mode of /tmp/.X11-unix should be set to 1777\n'
             '(EE)\nFatal server error:\n(EE) Failed to find a socket to listen on(EE)\n')

CASES = [
    # name, Xvfb on PATH, folder mode (None: no folder), user id, what Xvfb wrote, the reason says
    ('no Xvfb', False, 0o1777, 1000, '', 'Xvfb is not installed'),
    ('folder 755, ordinary user', True, 0o755, 1000, NO_SOCKET, 'has mode 755'),
    ('folder 777 without the sticky bit', True, 0o777, 1000, NO_SOCKET, 'has mode 777'),
    ('folder 755, root sets the mode itself', True, 0o755, 0, NO_SOCKET, 'Failed to find a socket'),
    ('folder 1777, display in use', True, 0o1777, 1000, IN_USE, 'in use by another X server'),
    ('no folder yet, display in use', True, None, 1000, IN_USE, 'in use by another X server'),
    ('anything else: the last of what Xvfb said', True, 0o1777, 1000, 'one\n(EE)\ntwo\n', 'it said: one / two'),
    ('Xvfb said nothing', True, 0o1777, 1000, '', 'it said: nothing'),
]


class Reasons(unittest.TestCase):
    def test_reasons(self):
        for name, has_xvfb, mode, uid, log, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory(prefix='tavrin-xreasons-') as scratch:
                bin_dir = os.path.join(scratch, 'bin')
                os.mkdir(bin_dir)
                if has_xvfb:
                    fake = os.path.join(bin_dir, 'Xvfb')
                    with open(fake, 'w', encoding='utf-8') as out:
                        out.write('#!/bin/sh\nexit 1\n')
                    os.chmod(fake, 0o755)
                folder = os.path.join(scratch, '.X11-unix')
                if mode is not None:
                    os.mkdir(folder)
                    os.chmod(folder, mode)
                path = os.environ.get('PATH', '')
                os.environ['PATH'] = bin_dir
                try:
                    reason = xdisplay.why_not_started(log, socket_folder=folder, uid=uid)
                finally:
                    os.environ['PATH'] = path
                self.assertIn(expected, reason)

    def test_a_missing_program_is_said_at_start(self):
        path = os.environ.get('PATH', '')
        os.environ['PATH'] = '/nonexistent'
        try:
            with self.assertRaises(xdisplay.NoDisplay) as raised:
                xdisplay.start()
        finally:
            os.environ['PATH'] = path
        self.assertIn('Xvfb is not installed', str(raised.exception))

    def test_a_display_starts_and_goes_without_a_trace(self):
        server, name = xdisplay.start()
        socket = os.path.join(xdisplay.SOCKET_FOLDER, 'X' + name[1:])
        self.assertTrue(os.path.exists(socket))
        # Killed, it would leave its socket and lock file: stop removes them.
        server.kill()
        server.wait()
        xdisplay.stop(server, name)
        self.assertFalse(os.path.exists(socket))
        self.assertFalse(os.path.exists('/tmp/.X%s-lock' % name[1:]))


if __name__ == '__main__':
    unittest.main(verbosity=2)
