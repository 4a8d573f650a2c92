#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark on a private X server: the program against a bare Qt window with the
# same controls and menu bar, in one interleaved run. Each run of either is watched from
# outside (closewhenshown.py --timings): the time from its start to its window's first frame,
# its resident memory once it is idle, and the time from the close request to the end of the
# process, so that start and stop are measured apart. Then what each has mapped by its first
# frame, the CPU time the idle window uses, and, when valgrind is there, the instructions the
# first-frame programs run (callgrind; the same count whatever the machine's load).
#
#   bench/startup.sh BUILD_DIR      (a build configured with -DTAVRIN_BENCH=ON)
#
# RUNS (default 25) runs of each after WARMUP (default 3) of each, the two alternating and
# the one that goes first changing from pair to pair, so that a slow spell of the machine
# falls on both alike. BENCH_CPUS ("4-7") pins both to the same processors. Exit status 1
# when a check fails (image-format plugins mapped at start, CPU used by the idle window in
# the background); the ratios are printed with their targets.
set -euo pipefail

build=$(realpath "${1:?usage: startup.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
runs=${RUNS:-25}
warmup=${WARMUP:-3}
settle=${SETTLE:-0.5}
idle_seconds=${IDLE_SECONDS:-10}
python=/usr/bin/python3

tavrin=$build/app/tavrin
tavrin_ff=$build/bench/tavrin_firstframe
baseline_ff=$build/bench/baseline_firstframe
waiter=$here/closewhenshown.py
for program in "$tavrin" "$tavrin_ff" "$baseline_ff"; do
    [ -x "$program" ] || { echo "startup.sh: $program is missing (configure with -DTAVRIN_BENCH=ON)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The program writes its window geometry when it is closed: into a folder of ours, not the user's.
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

# A display of our own: given by BENCH_DISPLAY (":57"), or the first free one.
if [ -n "${BENCH_DISPLAY:-}" ]; then
    Xvfb "$BENCH_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    display=$BENCH_DISPLAY
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.1
    done
else
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    display=:$(head -n1 "$work/display")
fi
export DISPLAY=$display
"$waiter" -- "$baseline_ff" || { echo "startup.sh: no window on $DISPLAY" >&2; cat "$work/xvfb.log" >&2; exit 1; }

pin=()
[ -n "${BENCH_CPUS:-}" ] && pin=(taskset -c "$BENCH_CPUS")
# The real program, started as main.cpp starts it, and the bare window, left open until closed.
run_one() {
    local name=$1 report=$2
    shift 2
    "${pin[@]}" "$python" "$waiter" --timings --settle "$settle" --report "$report" -- "${pin[@]}" "$@" \
        >/dev/null 2>>"$work/waiter.log" || { echo "startup.sh: $name failed:" >&2; cat "$work/waiter.log" >&2; exit 1; }
}
for i in $(seq "$((warmup + runs))"); do
    target=$work/timings-tavrin baseline=$work/timings-baseline
    if [ "$i" -le "$warmup" ]; then
        target=$work/warmup baseline=$work/warmup
    fi
    if [ $((i % 2)) -eq 1 ]; then
        run_one tavrin "$target" "$tavrin"
        run_one baseline "$baseline" "$baseline_ff" --stay
    else
        run_one baseline "$baseline" "$baseline_ff" --stay
        run_one tavrin "$target" "$tavrin"
    fi
done

# Instructions to the first frame and out again, each program once: repeatable under any load.
if command -v valgrind >/dev/null; then
    for program in "$tavrin_ff" "$baseline_ff"; do
        name=$(basename "$program")
        valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.$name" "$program" \
            >/dev/null 2>"$work/valgrind-$name.log" || true
        # The process's own count is the largest: the children it forks report theirs too.
        grep -o 'Collected : [0-9]*' "$work/valgrind-$name.log" | sort -t: -k2 -n | tail -n1 \
            | sed "s/^/$name /" >>"$work/instructions" || true
    done
fi

"$waiter" --maps --report "$work/maps-tavrin" -- "$tavrin" 2>/dev/null
"$waiter" --maps --report "$work/maps-baseline" -- "$baseline_ff" --stay 2>/dev/null
# The verdicts are the report's: a busy idle window is reported, not fatal here.
"$waiter" --idle "$idle_seconds" --report "$work/idle" -- "$tavrin" 2>/dev/null || [ $? -eq 3 ]
# The caret blinks for five seconds after the last input, then stays still: the window in
# front is idle once those seconds have passed.
"$waiter" --idle "$idle_seconds" --focus --settle 6 --report "$work/idle-focused" -- "$tavrin" 2>/dev/null || [ $? -eq 3 ]

"$python" "$here/startupreport.py" "$work" "$runs" "${BENCH_CPUS:-}"
