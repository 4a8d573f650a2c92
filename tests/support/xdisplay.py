#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Xvfb on a display of the tests' own: started on the first free number, stopped so that
its socket and lock file go with it, and when it cannot start, the reason why."""

import os
import shutil
import signal
import stat
import subprocess
import tempfile

SOCKET_FOLDER = '/tmp/.X11-unix'


class NoDisplay(Exception):
    """Xvfb gave no display; the message says why."""


def why_not_started(log, socket_folder=SOCKET_FOLDER, uid=None):
    """Why Xvfb gave no display, from what it wrote (LOG) and the folder of the X sockets."""
    if shutil.which('Xvfb') is None:
        return "Xvfb is not installed (Debian's package xvfb)"
    try:
        mode = stat.S_IMODE(os.stat(socket_folder).st_mode)
    except FileNotFoundError:
        mode = None
    # Root's X server sets the folder's mode itself; anyone else's needs it as it should be.
    if mode is not None and (os.getuid() if uid is None else uid) != 0 and mode & 0o1777 != 0o1777:
        return ('%s has mode %o: an X server of this user can put its socket there only when '
                'it is writable by everyone and sticky (1777)' % (socket_folder, mode))
    if 'already active' in log:
        return 'the display is in use by another X server'
    lines = [line for line in log.splitlines() if line.strip() and line.strip() != '(EE)']
    return 'Xvfb ended without a display; it said: ' + (' / '.join(lines[-4:]) or 'nothing')


def start(*arguments, screen='1280x1024x24'):
    """Starts Xvfb with ARGUMENTS and a screen of SCREEN (WxHxDEPTH) on the first free display;
    returns the process and ':N'."""
    log = tempfile.TemporaryFile(mode='w+')
    read_end, write_end = os.pipe()
    try:
        server = subprocess.Popen(['Xvfb', '-displayfd', str(write_end), '-screen', '0', screen,
                                   '-nolisten', 'tcp'] + list(arguments),
                                  pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
    except FileNotFoundError:
        os.close(read_end)
        raise NoDisplay(why_not_started(''))
    finally:
        os.close(write_end)
    with os.fdopen(read_end, 'rb') as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        server.wait()
        log.seek(0)
        raise NoDisplay(why_not_started(log.read()))
    log.close()
    return server, ':' + number.decode()


def stop(server, name):
    """Ends the server; one that must be killed leaves its socket and lock file, removed here."""
    if server.poll() is None:
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(timeout=10)
            return
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()
    number = name.lstrip(':')
    lock = '/tmp/.X%s-lock' % number
    try:
        with open(lock) as text:
            owner = text.read().strip()
    except (OSError, UnicodeDecodeError):
        owner = None
    # The lock file names its server: another server's files are left alone.
    if owner not in (None, str(server.pid)):
        return
    for leftover in (os.path.join(SOCKET_FOLDER, 'X' + number), lock):
        try:
            os.unlink(leftover)
        except FileNotFoundError:
            pass
