#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up benchmark on a private X server: the time to the first frame and the maximum
# resident set of the program against a bare Qt window with the same controls, what each
# has mapped by then, and the CPU time the program's idle window uses.
#
#   bench/startup.sh BUILD_DIR      (a build configured with -DTAVRIN_BENCH=ON)
#
# ROUNDS (default 6) rounds of RUNS (default 5) timed runs of every command, after a warm-up,
# in an order that alternates between rounds, so that a slow spell of the machine falls on
# all of them alike. Exit status 1 when a check fails (image-format plugins mapped at start,
# CPU used by the idle window in the background); the timing and memory ratios, and the idle
# window in front with the keyboard focus, are printed with their targets.
set -euo pipefail

build=$(realpath "${1:?usage: startup.sh BUILD_DIR}")
here=$(dirname "$(realpath "$0")")
rounds=${ROUNDS:-6}
runs=${RUNS:-5}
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

names=(tavrin_firstframe baseline_firstframe "tavrin (closed from outside)" "baseline (same waiter)")
commands=("$tavrin_ff" "$baseline_ff" "$waiter -- $tavrin" "$waiter -- $baseline_ff")

for round in $(seq "$rounds"); do
    order=(0 1 2 3)
    [ $((round % 2)) -eq 0 ] && order=(3 2 1 0)
    args=()
    for i in "${order[@]}"; do
        args+=(-n "${names[$i]}" "${commands[$i]}")
    done
    # Its warnings about outliers are what the interleaving is for; its errors are shown.
    if ! hyperfine -N --style none --warmup 3 --runs "$runs" --export-json "$work/round$round.json" "${args[@]}" \
        >/dev/null 2>"$work/hyperfine.log"; then
        cat "$work/hyperfine.log" >&2
        exit 1
    fi
done

for i in $(seq "$runs"); do
    /usr/bin/time -v -o "$work/rss-tavrin_firstframe.$i" "$tavrin_ff" 2>/dev/null
    /usr/bin/time -v -o "$work/rss-baseline_firstframe.$i" "$baseline_ff" 2>/dev/null
    "$waiter" -- /usr/bin/time -v -o "$work/rss-tavrin.$i" "$tavrin" 2>/dev/null
done

"$waiter" --maps --report "$work/maps-tavrin" -- "$tavrin" 2>/dev/null
"$waiter" --maps --report "$work/maps-baseline" -- "$baseline_ff" --stay 2>/dev/null
# The verdicts are the report's: a busy idle window is reported, not fatal here.
"$waiter" --idle "$idle_seconds" --report "$work/idle" -- "$tavrin" 2>/dev/null || [ $? -eq 3 ]
# The caret blinks for five seconds after the last input, then stays still: the window in
# front is idle once those seconds have passed.
"$waiter" --idle "$idle_seconds" --focus --settle 6 --report "$work/idle-focused" -- "$tavrin" 2>/dev/null || [ $? -eq 3 ]

"$python" "$here/startupreport.py" "$work" "$rounds" "$runs"
