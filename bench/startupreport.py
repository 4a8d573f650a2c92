#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what startup.sh measured, every figure with its spread, ratio and target.

  startupreport.py WORK_DIR RUNS [CPUS]

Each figure is the median of its runs, with the quartiles and the extremes; each ratio is
the program's median over the bare window's from the same interleaved run, and beside it
the median and quartiles of the ratios of the pairs run one right after the other.
Exit status 1 when a check fails: an image-format plugin or picture library mapped by the
program at its first frame, or CPU time used by its idle window.
"""

import os
import re
import statistics
import sys

work, runs = sys.argv[1], int(sys.argv[2])
cpus = sys.argv[3] if len(sys.argv) > 3 else ''


def verdict(ratio, limit):
    return 'holds' if ratio <= limit else 'MISSED'


def timings(name):
    """Every run's figures, in the order they were run."""
    rows = []
    with open(os.path.join(work, f'timings-{name}')) as f:
        for line in f:
            if line.startswith('timings '):
                words = line.split()[1:]
                rows.append({key: float(value) for key, value in zip(words[::2], words[1::2])})
    if not rows:
        sys.exit(f'startupreport: no runs of {name}')
    return rows


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method='inclusive')
    return q[0], q[2]


def spread(values):
    low, high = quartiles(values)
    return f'quartiles {low:8.2f} – {high:8.2f}, range {min(values):8.2f} – {max(values):8.2f}'


tavrin, baseline = timings('tavrin'), timings('baseline')
pairs = min(len(tavrin), len(baseline))
print(f'Start, idle and exit: {pairs} interleaved pairs of runs after warm-up, each watched from outside;'
      f' {"pinned to processors " + cpus if cpus else "not pinned"}')
print(f'  tavrin: the program as main.cpp starts it; bare: a QMainWindow with the same controls and menu bar')

figures = [
    ('first frame, ms (from exec to the first drawing in the mapped window)', 'first_frame_ms', 1.0),
    ('resident memory when idle, MiB (VmRSS)', 'rss_kb', 1.0),
    ('  of it anonymous, MiB', 'anon_kb', None),
    ('  of it file-backed, MiB', 'file_kb', None),
    ('exit, ms (from the close request to the end of the process)', 'exit_ms', 1.0),
    ('CPU time of the whole run, ms (user + system)', 'cpu_ms', None),
    ('maximum resident set of the whole run, MiB', 'max_rss_kb', None),
]
for title, key, target in figures:
    scale = 1 / 1024 if key.endswith('_kb') else 1
    ours = [row[key] * scale for row in tavrin[:pairs]]
    bare = [row[key] * scale for row in baseline[:pairs]]
    ratio = statistics.median(ours) / statistics.median(bare)
    paired = [a / b for a, b in zip(ours, bare)]
    low, high = quartiles(paired)
    print(title)
    print(f'  tavrin {statistics.median(ours):8.2f}   ({spread(ours)})')
    print(f'  bare   {statistics.median(bare):8.2f}   ({spread(bare)})')
    line = (f'  ratio of the medians {ratio:.3f}; of the pairs: median {statistics.median(paired):.3f},'
            f' quartiles {low:.3f} – {high:.3f}')
    if target is not None:
        line += f'   target <= {target:.1f}: {verdict(ratio, target)}'
    print(line)

instructions = os.path.join(work, 'instructions')
if os.path.exists(instructions):
    counts = {}
    with open(instructions) as f:
        for line in f:
            match = re.match(r'(\S+) Collected : (\d+)', line)
            if match:
                counts[match.group(1)] = int(match.group(2))
    if 'tavrin_firstframe' in counts and 'baseline_firstframe' in counts:
        print('Instructions from exec to the first frame and out again (callgrind, one run each; load-independent)')
        print(f'  tavrin_firstframe   {counts["tavrin_firstframe"]:>14,}')
        print(f'  baseline_firstframe {counts["baseline_firstframe"]:>14,}')
        print(f'  ratio {counts["tavrin_firstframe"] / counts["baseline_firstframe"]:.3f}')
    else:
        print('Instructions: callgrind gave no count (see valgrind-*.log)')
else:
    print('Instructions: not counted (valgrind is not installed)')


def mapped(name):
    with open(os.path.join(work, f'maps-{name}')) as f:
        return [line.split(' ', 1)[1].strip() for line in f if line.startswith('mapped ')]


def plugins(paths):
    return [p.split('/plugins/', 1)[1] for p in paths if '/qt6/plugins/' in p]


failed = False
print('Mapped at the first frame')
tavrin_maps, baseline_maps = mapped('tavrin'), mapped('baseline')
print(f'  tavrin:   {len(tavrin_maps)} shared objects; Qt plugins: {", ".join(plugins(tavrin_maps))}')
print(f'  bare:     {len(baseline_maps)} shared objects; Qt plugins: {", ".join(plugins(baseline_maps))}')
only_tavrin = sorted(set(tavrin_maps) - set(baseline_maps))
only_baseline = sorted(set(baseline_maps) - set(tavrin_maps))
print(f'  only in tavrin: {", ".join(os.path.basename(p) for p in only_tavrin) or "nothing"}')
print(f'  only in bare:   {", ".join(os.path.basename(p) for p in only_baseline) or "nothing"}')
early = [p for p in tavrin_maps
         if '/imageformats/' in p or re.search(r'/lib(jpeg|gif|tiff|webp)\.so', p)]
if early:
    failed = True
    print(f'  picture libraries loaded before a picture was chosen: {", ".join(early)}   FAILED')
else:
    print('  no image-format plugin or picture library before a picture is chosen: holds')


def idle_ticks(name):
    with open(os.path.join(work, name)) as f:
        match = re.search(r'idle_ticks (-?\d+) over (\S+) s', f.read())
    return int(match.group(1)), match.group(2)


ticks, seconds = idle_ticks('idle')
print(f'Idle window in the background: {ticks} clock ticks of CPU time (user + system) over {seconds} s'
      f'   target 0: {"holds" if ticks == 0 else "FAILED"}')
failed |= ticks != 0
ticks, seconds = idle_ticks('idle-focused')
print(f'Idle window in front, keyboard focus in its first entry box, once its caret has stopped blinking'
      f' (5 s after the last input): {ticks} clock ticks over {seconds} s'
      f'   target 0: {"holds" if ticks == 0 else "FAILED"}')
failed |= ticks != 0

sys.exit(1 if failed else 0)
