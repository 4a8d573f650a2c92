#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The main window as a screen reader sees it.

Starts the real program on its own X server with a session bus and the accessibility
bus, and talks to it only through AT-SPI, as Orca does: every control is found by its
role and accessible name, text is typed through the EditableText interface, buttons and
menu items are pressed through the Action interface, keys go through the X server, and
the prompts and warnings must reach the bus as windows with their texts.

    accessibility.py PROGRAM
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# The X display helper of the tests' support folder, without leaving compiled files there.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'support'))
import xdisplay  # noqa: E402

TIMEOUT = 10.0

# Every entry box, option button, command button and menu item, by its AT-SPI role (the
# suffix of pyatspi's ROLE_ constant: a role's value is fixed, its name text differs between
# releases) and by what a screen reader says.
CONTROLS = [
    ('TEXT', 'сторона a'),
    ('TEXT', 'сторона b'),
    ('TEXT', 'высота h'),
    ('TEXT', 'угол в градусах'),
    ('TEXT', 'минуты'),
    ('TEXT', 'площадь'),
    ('RADIO_BUTTON', 'прямоугольник'),
    ('RADIO_BUTTON', 'параллелограмм'),
    ('RADIO_BUTTON', 'трапеция'),
    ('RADIO_BUTTON', 'ромб'),
    ('RADIO_BUTTON', 'треугольник'),
    ('RADIO_BUTTON', 'площадь треугольника по формуле Герона'),
    ('RADIO_BUTTON', 'круг'),
    ('RADIO_BUTTON', 'площадь треугольника , используя угол между сторонами'),
    ('PUSH_BUTTON', 'построение'),
    ('PUSH_BUTTON', 'очистить'),
    ('PUSH_BUTTON', 'выход'),
    ('MENU_ITEM', 'действия'),
    ('MENU_ITEM', 'прямоугольник'),
    ('MENU_ITEM', 'параллелограмм'),
    ('MENU_ITEM', 'трапеция'),
    ('MENU_ITEM', 'ромб'),
    ('MENU_ITEM', 'треугольник'),
    ('MENU_ITEM', 'площадь по Герону'),
    ('MENU_ITEM', 'площадь круга'),
    ('MENU_ITEM', 'площадь треугольника, используя угол между сторонами'),
    ('MENU_ITEM', 'об авторе'),
    ('MENU_ITEM', 'выход'),
    ('MENU_ITEM', 'очистка'),
]


class Failure(Exception):
    pass


def start_session(program):
    """The outer run: an X server of our own and a fresh session bus, then this script again inside."""
    scratch = tempfile.mkdtemp(prefix='tavrin-a11y-')
    # An X server resets itself when its last client leaves, and refuses the clients that
    # come during the reset. The accessibility bus's launcher is such a first client: it
    # comes, marks the screen with the bus's address and goes, just as the program
    # connects, and the program may then find no display at all. The server here never
    # resets.
    try:
        xvfb, display = xdisplay.start('-noreset')
    except xdisplay.NoDisplay as reason:
        shutil.rmtree(scratch, ignore_errors=True)
        sys.exit('FAIL: no X display: %s' % reason)
    runtime = os.path.join(scratch, 'run')
    os.mkdir(runtime, 0o700)
    env = dict(os.environ,
               DISPLAY=display,
               XDG_RUNTIME_DIR=runtime,
               HOME=scratch,
               XDG_CONFIG_HOME=os.path.join(scratch, 'config'),
               LC_ALL='C.UTF-8',
               TAVRIN_A11Y_INSIDE='1')
    env.pop('QT_QPA_PLATFORM', None)
    try:
        status = subprocess.run(['dbus-run-session', '--', sys.executable, __file__, program],
                                env=env, timeout=180).returncode
    finally:
        xdisplay.stop(xvfb, display)
        shutil.rmtree(scratch, ignore_errors=True)
    sys.exit(status)


class ScreenReader:
    """What the checks need of AT-SPI: finding, reading, typing, pressing and waiting."""

    def __init__(self, pyatspi, glib, gio):
        self.pyatspi = pyatspi
        self.context = glib.MainContext.default()
        self.glib = glib
        self.events = []
        pyatspi.Registry.registerEventListener(self._heard, 'window:activate', 'object:state-changed:focused')
        # Actions that open a modal window answer only when it closes, so they are sent without
        # waiting for the answer, on a connection of our own to the accessibility bus.
        session = gio.bus_get_sync(gio.BusType.SESSION, None)
        address = session.call_sync('org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus', 'GetAddress', None,
                                    glib.VariantType.new('(s)'), gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        self.bus = gio.DBusConnection.new_for_address_sync(
            address, gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.gio = gio

    def _heard(self, event):
        try:
            self.events.append((event.type, event.source.getRole(), event.source.name, event.detail1))
        except Exception:  # the source may be gone already
            pass

    def pump(self, seconds=0.0):
        end = time.monotonic() + seconds
        while True:
            while self.context.pending():
                self.context.iteration(False)
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def wait_for(self, what, condition):
        end = time.monotonic() + TIMEOUT
        while time.monotonic() < end:
            self.pump()
            try:
                value = condition()
            except self.glib.GError:
                # A window closed while its tree was being read: its objects are gone. Look again.
                value = None
            if value:
                return value
            time.sleep(0.05)
        raise Failure('timed out waiting for ' + what)

    def application(self, name):
        def found():
            for app in self.pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == name:
                    return app
            return None
        return self.wait_for('the application "%s" on the bus' % name, found)

    @staticmethod
    def descendants(node):
        for child in node:
            if child is None:
                continue
            yield child
            yield from ScreenReader.descendants(child)

    def is_role(self, node, role):
        return node.getRole() == getattr(self.pyatspi, 'ROLE_' + role)

    def find_all(self, node, role, name):
        return [n for n in self.descendants(node) if self.is_role(n, role) and n.name == name]

    def find(self, node, role, name):
        found = self.find_all(node, role, name)
        if not found:
            raise Failure('no %s named "%s"' % (role, name))
        return found[0]

    @staticmethod
    def text(node):
        return node.queryText().getText(0, -1)

    @staticmethod
    def type_into(node, text):
        if not node.queryEditableText().setTextContents(text):
            raise Failure('the box "%s" refused its text' % node.name)

    def press(self, node, action='Press'):
        """Runs a named action without waiting for its answer."""
        actions = node.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if action not in names:
            raise Failure('%s "%s" offers no action %s, only %s' % (node.getRoleName(), node.name, action, names))
        self.bus.call(node.app.bus_name, node.path, 'org.a11y.atspi.Action', 'DoAction',
                      self.glib.Variant('(i)', (names.index(action),)), None, self.gio.DBusCallFlags.NONE, -1,
                      None, None, None)
        self.bus.flush_sync(None)

    def key(self, keysym):
        self.pyatspi.Registry.generateKeyboardEvent(keysym, None, self.pyatspi.KEY_SYM)

    def windows(self, app, role):
        return [w for w in app if w is not None and self.is_role(w, role)]

    def texts_in(self, window):
        """What a screen reader reads out of a window: its name and its labels."""
        said = [window.name]
        for node in self.descendants(window):
            if self.is_role(node, 'LABEL'):
                said.append(node.name)
        return said

    def activated(self, role):
        return [e for e in self.events if e[0] == 'window:activate' and e[1] == getattr(self.pyatspi, 'ROLE_' + role)]


KEY_RETURN = 0xff0d
KEY_ESCAPE = 0xff1b


def check_controls(reader, app):
    missing = [(role, name) for role, name in CONTROLS if not reader.find_all(app, role, name)]
    if missing:
        raise Failure('not found by name: ' + ', '.join('%s "%s"' % m for m in missing))
    # The window's "выход" is both a button and a menu command; each is found by its role.
    if len(reader.find_all(app, 'PUSH_BUTTON', 'выход')) != 1:
        raise Failure('more than one PUSH_BUTTON "выход"')


def check_rectangle_through_the_bus(reader, app):
    side_a = reader.find(app, 'TEXT', 'сторона a')
    side_b = reader.find(app, 'TEXT', 'сторона b')
    result = reader.find(app, 'TEXT', 'площадь')
    reader.type_into(side_a, '3')
    reader.type_into(side_b, '4')
    if (reader.text(side_a), reader.text(side_b)) != ('3', '4'):
        raise Failure('typing through the bus left %r and %r' % (reader.text(side_a), reader.text(side_b)))
    reader.press(reader.find(app, 'RADIO_BUTTON', 'прямоугольник'), 'Toggle')
    reader.wait_for('the area 12 in the result box', lambda: reader.text(result) == '12')
    # The formula caption is read out as it is shown, every blank kept.
    labels = [n.name for n in reader.descendants(app) if reader.is_role(n, 'LABEL')]
    if 'площадь прямоугольника равна     S=ab ' not in labels:
        raise Failure('the formula caption is not read out; the labels say %r' % labels)


def wait_for_window(reader, app, role, what):
    return reader.wait_for(what, lambda: next(iter(reader.windows(app, role)), None))


def check_prompts_by_keyboard(reader, app):
    """The rhombus from the menu: its prompts are announced with their texts; Enter confirms, Esc cancels."""
    result = reader.find(app, 'TEXT', 'площадь')
    rhombus = reader.find(app, 'MENU_ITEM', 'ромб')
    for answer_d2, expected in (('4', '12'), (None, '0')):
        reader.events.clear()
        reader.press(rhombus)
        for prompt_text, answer in (('введите диагональ d1', '6'), ('введите диагональ d2', answer_d2)):
            dialog = reader.wait_for('the prompt "%s"' % prompt_text,
                                     lambda: next((w for w in reader.windows(app, 'DIALOG')
                                                   if prompt_text in reader.texts_in(w)), None))
            reader.wait_for('the prompt "%s" to become the active window' % prompt_text,
                            lambda: reader.activated('DIALOG'))
            entry = reader.wait_for('the focus in the prompt\'s entry', lambda: next(
                (n for n in reader.descendants(dialog) if reader.is_role(n, 'TEXT')
                 and n.getState().contains(reader.pyatspi.STATE_FOCUSED)), None))
            reader.events.clear()
            if answer is None:
                reader.type_into(entry, '5')
                reader.key(KEY_ESCAPE)
            else:
                reader.type_into(entry, answer)
                reader.key(KEY_RETURN)
            reader.wait_for('the prompt "%s" to close' % prompt_text,
                            lambda: prompt_text not in [t for w in reader.windows(app, 'DIALOG')
                                                        for t in reader.texts_in(w)])
        reader.wait_for('the rhombus area %s' % expected, lambda: reader.text(result) == expected)


def check_warning(reader, app):
    """An area beyond the single-precision range: the warning is announced, the result box is
    emptied so that no earlier area stands beside the new sides, and the window goes on."""
    side_a = reader.find(app, 'TEXT', 'сторона a')
    side_b = reader.find(app, 'TEXT', 'сторона b')
    result = reader.find(app, 'TEXT', 'площадь')
    reader.type_into(side_a, '1e30')
    reader.type_into(side_b, '1e30')
    reader.events.clear()
    reader.press(reader.find(app, 'RADIO_BUTTON', 'прямоугольник'), 'Toggle')
    alert = wait_for_window(reader, app, 'ALERT', 'the warning box')
    reader.wait_for('the warning to become the active window', lambda: reader.activated('ALERT'))
    said = reader.texts_in(alert)
    if 'Площадь слишком велика: её нельзя вычислить.' not in said:
        raise Failure('the warning says %r' % said)
    reader.key(KEY_RETURN)
    reader.wait_for('the warning to close', lambda: not reader.windows(app, 'ALERT'))
    if reader.text(result) != '':
        raise Failure('after the failed area the result box shows %r' % reader.text(result))
    # The window goes on: the next area is computed as usual.
    reader.type_into(side_a, '2')
    reader.type_into(side_b, '5')
    reader.press(reader.find(app, 'RADIO_BUTTON', 'прямоугольник'), 'Toggle')
    reader.wait_for('the area 10 after the warning', lambda: reader.text(result) == '10')


def run_inside(program):
    import gi
    gi.require_version('Atspi', '2.0')
    import pyatspi
    from gi.repository import Gio, GLib

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', QT_ACCESSIBILITY='1')
    tavrin = subprocess.Popen([program], env=env)
    failures = []
    try:
        reader = ScreenReader(pyatspi, GLib, Gio)
        app = reader.application('Tavrin')
        reader.wait_for('the main window', lambda: reader.windows(app, 'FRAME'))
        checks = [
            ('every control by its name', check_controls),
            ('typing and pressing through the bus', check_rectangle_through_the_bus),
            ('prompts announced, Enter and Esc', check_prompts_by_keyboard),
            ('a warning announced', check_warning),
        ]
        for title, check in checks:
            try:
                check(reader, app)
                print('PASS:', title)
            except Failure as failure:
                print('FAIL: %s: %s' % (title, failure))
                failures.append(title)
            if tavrin.poll() is not None:
                print('FAIL: the program ended with status %d' % tavrin.returncode)
                failures.append('program ended')
                break
    finally:
        if tavrin.poll() is None:
            tavrin.kill()
        tavrin.wait()
    return 1 if failures else 0


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    if os.environ.get('TAVRIN_A11Y_INSIDE') != '1':
        start_session(os.path.abspath(sys.argv[1]))
    sys.exit(run_inside(sys.argv[1]))


if __name__ == '__main__':
    main()
