#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program on a Wayland compositor of its own, closed by the compositor.

Starts weston headless with the module closewindows.so, a session bus and the accessibility
bus, and the program on Qt's Wayland platform with no X display at all. Through AT-SPI it
types 3 and 4 into the sides a and b and picks the rectangle: the result box must show 12.
Then the compositor asks the window to close (xdg_toplevel.close), as when the user closes
it from the compositor's side: the program must end with exit code 0, write the window's
size, and leave the place saved by an earlier close as it was, since under Wayland the
program is never told where its window is.

    closebycompositor.py PROGRAM MODULE
"""

import configparser
import os
import signal
import subprocess
import sys

sys.dont_write_bytecode = True
import weston  # noqa: E402  (beside this script)

# An earlier close, under X11, left these; the place must survive a close under Wayland.
EARLIER = '[Settings]\nMainLeft=777\nMainTop=888\nMainWidth=1\nMainHeight=2\n'
# The main window's client area, in twips; its frame adds to both.
CLIENT_WIDTH, CLIENT_HEIGHT = 12630, 8760


def fail(message):
    print('FAIL: ' + message)
    sys.exit(1)


def start_compositor(program, module):
    """The outer run: weston and a fresh session bus, then this script again inside."""
    with weston.headless(modules=[module]) as compositor:
        env = dict(compositor.env, TAVRIN_WESTON_PID=str(compositor.process.pid), TAVRIN_WAYLAND_INSIDE='1',
                   XDG_CONFIG_HOME=os.path.join(compositor.scratch, 'config'))
        status = subprocess.run(['dbus-run-session', '--', sys.executable, __file__, program, module],
                                env=env, timeout=120).returncode
        if status != 0:
            compositor.print_log()
    sys.exit(status)


def settings_path():
    return os.path.join(os.environ['XDG_CONFIG_HOME'], 'Tavrin', 'Tavrin.conf')


def read_settings():
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(settings_path(), encoding='utf-8')
    return dict(parser['Settings']) if parser.has_section('Settings') else {}


def run_inside(program):
    # The screen reader of the accessibility test.
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'desktop'))
    import accessibility
    import gi
    gi.require_version('Atspi', '2.0')
    import pyatspi
    from gi.repository import Gio, GLib

    os.makedirs(os.path.dirname(settings_path()))
    with open(settings_path(), 'w') as earlier:
        earlier.write(EARLIER)

    env = dict(os.environ, QT_QPA_PLATFORM='wayland', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_ACCESSIBILITY='1')
    tavrin = subprocess.Popen([program], env=env)
    try:
        reader = accessibility.ScreenReader(pyatspi, GLib, Gio)
        try:
            app = reader.application('Tavrin')
            reader.wait_for('the main window', lambda: reader.windows(app, 'FRAME'))
            side_a = reader.find(app, 'TEXT', 'сторона a')
            side_b = reader.find(app, 'TEXT', 'сторона b')
            result = reader.find(app, 'TEXT', 'площадь')
            reader.type_into(side_a, '3')
            reader.type_into(side_b, '4')
            reader.press(reader.find(app, 'RADIO_BUTTON', 'прямоугольник'), 'Toggle')
            reader.wait_for('the area 12 in the result box', lambda: reader.text(result) == '12')
        except accessibility.Failure as failure:
            fail(str(failure))
        print('PASS: 3 × 4 = 12 through the window on Wayland')

        # closewindows.so's signal.
        os.kill(int(os.environ['TAVRIN_WESTON_PID']), signal.SIGRTMIN + 3)
        try:
            status = tavrin.wait(15)
        except subprocess.TimeoutExpired:
            fail('the compositor\'s close request did not end the program')
        if status != 0:
            fail('the program ended with exit code %d' % status)
    finally:
        if tavrin.poll() is None:
            tavrin.kill()
            tavrin.wait()

    values = read_settings()
    if sorted(values) != ['MainHeight', 'MainLeft', 'MainTop', 'MainWidth']:
        fail('settings keys %s' % sorted(values))
    if (values['MainLeft'], values['MainTop']) != ('777', '888'):
        fail('the place saved earlier became %s, %s: an invented place was written'
             % (values['MainLeft'], values['MainTop']))
    width, height = int(values['MainWidth']), int(values['MainHeight'])
    if width < CLIENT_WIDTH or height <= CLIENT_HEIGHT:
        fail('the size written, %d × %d twips, is not the window\'s outer size' % (width, height))
    print('PASS: closed by the compositor with exit code 0; settings %s' % values)
    return 0


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    if os.environ.get('TAVRIN_WAYLAND_INSIDE') != '1':
        start_compositor(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    sys.exit(run_inside(sys.argv[1]))


if __name__ == '__main__':
    main()
