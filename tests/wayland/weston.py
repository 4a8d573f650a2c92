# SPDX-License-Identifier: GPL-3.0-or-later
"""weston on the headless backend, in a scratch folder of its own, for the Wayland tests."""

import contextlib
import os
import shutil
import subprocess
import tempfile
import time
import types

SOCKET = 'wayland-tavrin'


@contextlib.contextmanager
def headless(modules=(), debug=False):
    """Starts weston and yields its env, process, scratch folder and print_log().

    The environment has the compositor's socket and runtime folder, a home in the scratch
    folder and no X display; debug lets weston-screenshooter take pictures of the screen.
    print_log() shows what weston wrote, for a failure; weston and the scratch folder go at
    the end.
    """
    scratch = tempfile.mkdtemp(prefix='tavrin-wayland-')
    runtime = os.path.join(scratch, 'run')
    os.mkdir(runtime, 0o700)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, HOME=scratch, LC_ALL='C.UTF-8')
    for name in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM'):
        env.pop(name, None)
    command = ['weston', '--backend=headless-backend.so', '--socket=' + SOCKET, '--idle-time=0']
    if modules:
        command.append('--modules=' + ','.join(modules))
    if debug:
        # Pictures need a renderer that draws; weston's headless default draws nothing.
        command += ['--debug', '--use-pixman']
    log = open(os.path.join(scratch, 'weston.log'), 'w')
    weston = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT)

    def print_log(heading):
        log.flush()
        with open(log.name) as text:
            print(heading + text.read())

    try:
        end = time.monotonic() + 20
        while not os.path.exists(os.path.join(runtime, SOCKET)):
            if weston.poll() is not None or time.monotonic() > end:
                print_log('')
                raise RuntimeError('weston did not start')
            time.sleep(0.05)
        env['WAYLAND_DISPLAY'] = SOCKET
        yield types.SimpleNamespace(env=env, process=weston, scratch=scratch,
                                    print_log=lambda: print_log('weston log:\n'))
    finally:
        weston.terminate()
        try:
            weston.wait(10)
        except subprocess.TimeoutExpired:
            weston.kill()
            weston.wait()
        log.close()
        shutil.rmtree(scratch, ignore_errors=True)
