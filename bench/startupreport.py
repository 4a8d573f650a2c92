#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what startup.sh measured, every figure with its ratio and target.

  startupreport.py WORK_DIR ROUNDS RUNS

Exit status 1 when a check fails: an image-format plugin or picture library mapped by the
program at its first frame, or CPU time used by its idle window.
"""

import glob
import json
import os
import re
import statistics
import sys

work, rounds, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])


def verdict(ratio, limit):
    return 'holds' if ratio <= limit else 'MISSED'


def first_frame_times():
    """Wall times of every run, and the CPU time (user + system) of each round's runs."""
    times, cpu = {}, {}
    for path in sorted(glob.glob(os.path.join(work, 'round*.json'))):
        with open(path) as f:
            for result in json.load(f)['results']:
                times.setdefault(result['command'], []).extend(result['times'])
                cpu.setdefault(result['command'], []).append(result['user'] + result['system'])
    return times, cpu


def max_rss_kb(name):
    values = []
    for path in glob.glob(os.path.join(work, f'rss-{name}.*')):
        with open(path) as f:
            match = re.search(r'Maximum resident set size \(kbytes\): (\d+)', f.read())
        if match:
            values.append(int(match.group(1)))
    if not values:
        sys.exit(f'startupreport: no memory figure for {name}')
    return statistics.median(values)


def mapped(name):
    with open(os.path.join(work, f'maps-{name}')) as f:
        return [line.split(' ', 1)[1].strip() for line in f if line.startswith('mapped ')]


def plugins(paths):
    return [p.split('/plugins/', 1)[1] for p in paths if '/qt6/plugins/' in p]


failed = False
times, cpu = first_frame_times()
medians = {name: statistics.median(values) * 1000 for name, values in times.items()}
counts = {name: len(values) for name, values in times.items()}
# hyperfine gives the mean CPU time of a round's runs; every round has as many runs.
cpu_means = {name: statistics.mean(values) * 1000 for name, values in cpu.items()}

print(f'First frame: median wall time, ms ({rounds} interleaved rounds of {runs} runs after warm-up)')
for name in ('tavrin_firstframe', 'baseline_firstframe', 'tavrin (closed from outside)', 'baseline (same waiter)'):
    low = min(times[name]) * 1000
    print(f'  {name:32} {medians[name]:7.1f}   (min {low:6.1f}, {counts[name]} runs;'
          f' mean CPU time, user + system: {cpu_means[name]:5.1f})')
ratio = medians['tavrin_firstframe'] / medians['baseline_firstframe']
print(f'  ratio tavrin_firstframe / baseline_firstframe = {ratio:.3f}'
      f'   target <= 1.0: {verdict(ratio, 1.0)}   stretch <= 0.8: {verdict(ratio, 0.8)}')
ratio = cpu_means['tavrin_firstframe'] / cpu_means['baseline_firstframe']
print(f'  ratio of their CPU times = {ratio:.3f}   (less swayed by a busy machine than the wall time)')
ratio = medians['tavrin (closed from outside)'] / medians['baseline (same waiter)']
print(f'  ratio real tavrin / baseline, both under the waiter = {ratio:.3f}'
      f'   target <= 1.0: {verdict(ratio, 1.0)}')

print(f'Maximum resident set: median of {runs} runs of /usr/bin/time -v, MiB')
rss = {name: max_rss_kb(name) / 1024 for name in ('tavrin_firstframe', 'baseline_firstframe', 'tavrin')}
print(f'  {"tavrin_firstframe":32} {rss["tavrin_firstframe"]:7.2f}')
print(f'  {"baseline_firstframe":32} {rss["baseline_firstframe"]:7.2f}')
print(f'  {"tavrin (closed from outside)":32} {rss["tavrin"]:7.2f}')
ratio = rss['tavrin_firstframe'] / rss['baseline_firstframe']
print(f'  ratio tavrin_firstframe / baseline_firstframe = {ratio:.3f}'
      f'   target <= 1.0: {verdict(ratio, 1.0)}   stretch <= 0.8: {verdict(ratio, 0.8)}')
ratio = rss['tavrin'] / rss['baseline_firstframe']
print(f'  ratio real tavrin / baseline_firstframe = {ratio:.3f}')

print('Mapped at the first frame')
tavrin_maps, baseline_maps = mapped('tavrin'), mapped('baseline')
print(f'  tavrin:   {len(tavrin_maps)} shared objects; Qt plugins: {", ".join(plugins(tavrin_maps))}')
print(f'  baseline: {len(baseline_maps)} shared objects; Qt plugins: {", ".join(plugins(baseline_maps))}')
only_tavrin = sorted(set(tavrin_maps) - set(baseline_maps))
only_baseline = sorted(set(baseline_maps) - set(tavrin_maps))
print(f'  only in tavrin:   {", ".join(os.path.basename(p) for p in only_tavrin) or "nothing"}')
print(f'  only in baseline: {", ".join(os.path.basename(p) for p in only_baseline) or "nothing"}')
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
