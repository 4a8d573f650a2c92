#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Starts a program, waits for its window's first frame and closes the window from outside.

The first frame is the first drawing into a mapped top-level window of the program, as the
X server's DAMAGE extension reports it. The window is then closed as a window manager closes
it (WM_DELETE_WINDOW), and this waits for the program to end. A program that ends on its own
first (the first-frame benchmarks do) is simply waited for.

  closewhenshown.py [--idle SECONDS [--focus]] [--settle SECONDS] [--maps] [--timings] [--report FILE]
                    -- PROGRAM [ARGS...]

--idle SECONDS  before closing, lets the window settle (a second), then reports the CPU time
                (user + system clock ticks from /proc/PID/stat) that the program used over
                SECONDS of doing nothing; exit status 3 when that is not zero
--focus         gives the window the keyboard focus first, as a window manager does for the
                window in front (its entry box's caret then blinks)
--settle SECONDS  how long the window is left alone before the idle time is counted or the
                memory read (default 1)
--maps          before closing, reports the Qt plugins and shared libraries the program has mapped
--timings       reports one line: the milliseconds from starting the program to its first frame,
                its resident memory once it has been left alone for the settle time (kB; all,
                anonymous, file-backed), the milliseconds from the close request to the end
                of the process, the CPU time the process used in all (ms) and its maximum
                resident set (kB)
--report FILE   where those reports go (default: standard output)

Exit status: the program's own, 2 when no window was shown within the time limit, 3 when
the idle window used CPU time.
"""

import argparse
import os
import re
import select
import subprocess
import sys
import time

from Xlib import X, display as xdisplay
from Xlib.ext import damage
from Xlib.protocol import event as xevent

SHOW_LIMIT_SECONDS = 20.0


def window_pid(disp, window):
    atom = disp.intern_atom('_NET_WM_PID')
    try:
        prop = window.get_full_property(atom, X.AnyPropertyType)
    except Exception:
        return None
    return int(prop.value[0]) if prop and len(prop.value) else None


def cpu_ticks(pid):
    with open(f'/proc/{pid}/stat') as stat:
        # The command name may hold blanks: the fields after it are counted from its ')'.
        fields = stat.read().rsplit(')', 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime, stime


def resident_kb(pid):
    """VmRSS, RssAnon and RssFile of the process, in kB."""
    with open(f'/proc/{pid}/status') as status:
        fields = dict(re.findall(r'^(VmRSS|RssAnon|RssFile):\s+(\d+) kB', status.read(), re.MULTILINE))
    return int(fields['VmRSS']), int(fields['RssAnon']), int(fields['RssFile'])


def wait_for_end(child, timeout):
    """Waits for the child without polling, so that its end is seen the moment it comes.
    Returns its exit code and resource use, or None when it has not ended within timeout."""
    fd = os.pidfd_open(child.pid)
    try:
        if not select.select([fd], [], [], timeout)[0]:
            return None
    finally:
        os.close(fd)
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    return child.returncode, usage


def mapped_libraries(pid):
    paths = set()
    with open(f'/proc/{pid}/maps') as maps:
        for line in maps:
            parts = line.split(maxsplit=5)
            if len(parts) == 6 and '.so' in parts[5]:
                paths.add(parts[5].strip())
    return sorted(paths)


def wait_for_first_frame(disp, child, deadline):
    """Returns the first top-level window that was drawn into after it was mapped."""
    damages = {}
    mapped = set()
    fd = disp.fileno()
    while time.monotonic() < deadline:
        if child.poll() is not None:
            return None
        while disp.pending_events():
            ev = disp.next_event()
            if ev.type == X.CreateNotify and not ev.override:
                # Watched from its creation, so no drawing can slip past unseen.
                damages[ev.window.id] = ev.window.damage_create(damage.DamageReportNonEmpty)
                disp.flush()
            elif ev.type == X.MapNotify and not ev.override:
                mapped.add(ev.window.id)
            elif ev.type == disp.extension_event.DamageNotify and ev.drawable.id in mapped:
                return disp.create_resource_object('window', ev.drawable.id)
        select.select([fd], [], [], 0.05)
    return None


def close_window(disp, window):
    protocols = disp.intern_atom('WM_PROTOCOLS')
    delete = disp.intern_atom('WM_DELETE_WINDOW')
    message = xevent.ClientMessage(window=window, client_type=protocols,
                                   data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(message, event_mask=X.NoEventMask)
    disp.flush()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--idle', type=float)
    parser.add_argument('--focus', action='store_true')
    parser.add_argument('--settle', type=float, default=1.0)
    parser.add_argument('--maps', action='store_true')
    parser.add_argument('--timings', action='store_true')
    parser.add_argument('--report')
    parser.add_argument('command', nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ['--'] else args.command
    if not command:
        parser.error('no program given')

    disp = xdisplay.Display()
    # A window that is gone by the time it is closed (the program ended on its own) is no fault.
    disp.set_error_handler(lambda *unused: None)
    if not disp.has_extension('DAMAGE'):
        sys.exit('closewhenshown: the X server has no DAMAGE extension')
    disp.damage_query_version()
    root = disp.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    disp.sync()

    started = time.monotonic()
    child = subprocess.Popen(command)
    try:
        sys.exit(watch(disp, child, args, started))
    finally:
        # Whatever went wrong here, the program is not left running.
        if child.poll() is None:
            child.kill()
            child.wait()


def watch(disp, child, args, started):
    window = wait_for_first_frame(disp, child, time.monotonic() + SHOW_LIMIT_SECONDS)
    first_frame = time.monotonic() - started
    if window is None:
        if child.poll() is None:
            print('closewhenshown: no window was shown', file=sys.stderr)
            return 2
        return child.returncode

    report = open(args.report, 'a') if args.report else sys.stdout
    pid = window_pid(disp, window) or child.pid
    if args.maps:
        for path in mapped_libraries(pid):
            print(f'mapped {path}', file=report)
    busy = False
    if args.idle:
        if args.focus:
            window.set_input_focus(X.RevertToParent, X.CurrentTime)
            disp.flush()
        time.sleep(args.settle)
        # On a busy machine the start can still be finishing after the settle time: the count
        # begins once a whole second passed without a tick, or after ten seconds of waiting.
        # A timer or polling of the window's own never lets a second pass so.
        for _ in range(10):
            before = cpu_ticks(pid)
            time.sleep(1)
            if cpu_ticks(pid) == before:
                break
        before = cpu_ticks(pid)
        time.sleep(args.idle)
        after = cpu_ticks(pid)
        busy = after != before
        print(f'idle_ticks {after - before} over {args.idle:g} s{" focused" if args.focus else ""}', file=report)
    memory = None
    if args.timings:
        if not args.idle:
            time.sleep(args.settle)
        memory = resident_kb(child.pid)
    report.flush()

    closed = time.monotonic()
    close_window(disp, window)
    ended = wait_for_end(child, SHOW_LIMIT_SECONDS)
    if ended is None:
        print('closewhenshown: the program did not end when its window was closed', file=sys.stderr)
        return 2
    returncode, usage = ended
    if args.timings:
        print(f'timings first_frame_ms {first_frame * 1000:.3f} rss_kb {memory[0]} anon_kb {memory[1]}'
              f' file_kb {memory[2]} exit_ms {(time.monotonic() - closed) * 1000:.3f}'
              f' cpu_ms {(usage.ru_utime + usage.ru_stime) * 1000:.1f} max_rss_kb {usage.ru_maxrss}', file=report)
        report.flush()
    return 3 if busy and returncode == 0 else returncode


if __name__ == '__main__':
    main()
