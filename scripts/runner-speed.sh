#!/bin/bash
# The runner's speed: palvane-sim on scenarios, each run alone and with every
# script of its folder that names it (or names no scenario), with the HUD
# drawn every frame (the runner's default) and with "hud off", in a copy of
# the scenario's folder so that what a script saves stays there. Each is run
# for two lengths, so that a frame's cost is the slope between them and the
# start and exit of the process (the same in both) stand apart.
#
#   scripts/runner-speed.sh [BUILD_DIR] [SECONDS] [SCENARIO...]
#
# BUILD_DIR defaults to build/bench (cmake --preset bench); it is built
# first. The runs last SECONDS and twice SECONDS of simulated time (default
# 6000: 300 000 and 600 000 frames of 0.02 s), both after the scripts' last
# event. The scenarios default to every .scn under examples/Scenarios;
# class files are found as the runner finds them (the nearest Config/Vessels
# above the scenario, copied along). Each time is the best of REPEAT runs
# (default 5), which is what the machine can do when nothing else runs on
# it; a run is timed by the shell's own clock around the runner alone.
# Columns: microseconds of a frame with the HUD and without (the slopes),
# their ratio, the fixed cost of a run in seconds (a run of no frame: the
# start and the exit), and simulated seconds per wall second of the longer
# run with the HUD.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
secs=${2:-6000}
[ $# -gt 2 ] && shift 2 || set --
repeat=${REPEAT:-5}
dt=0.02
if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset bench >/dev/null)
fi
cmake --build "$build" --target palvane-sim Palvane Vorrel >/dev/null
sim=$(cd "$build/bin" && pwd)/palvane-sim

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -eq 0 ]; then
    mapfile -t scenarios < <(find "$root/examples/Scenarios" -name '*.scn' | sort)
    set -- "${scenarios[@]}"
fi

# Wall seconds of one run in folder $1; fails the script when the run fails
# or runs without the deck's module.
timed() {
    local dir=$1 start t
    shift
    cd "$dir"
    start=$EPOCHREALTIME
    if ! "$sim" run "$@" >"$work/out.txt" 2>&1; then
        echo "runner-speed.sh: palvane-sim run $* failed:" >&2
        tail -5 "$work/out.txt" >&2
        exit 1
    fi
    t=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f", b - a }')
    if grep -q 'module Palvane is not there' "$work/out.txt"; then
        echo "runner-speed.sh: the deck's module did not load in $build" >&2
        exit 1
    fi
    cd - >/dev/null
    echo "$t"
}

# VAR becomes the shorter of its time and that of one more run (timed's
# arguments).
keep() {
    local var=$1 t
    shift
    t=$(timed "$@") || exit 1
    printf -v "$var" '%s' "$(awk -v a="${!var}" -v b="$t" 'BEGIN { print (b < a) ? b : a }')"
}

# The folder holding Config/Vessels nearest above a file, or nothing.
simRoot() {
    local d
    d=$(cd "$(dirname "$1")" && pwd)
    while [ "$d" != / ]; do
        [ -d "$d/Config/Vessels" ] && { echo "$d"; return; }
        d=$(dirname "$d")
    done
}

printf '%-20s %-12s %9s %9s %7s %8s %9s\n' scenario script "HUD us" "off us" "on/off" \
    "fixed s" "sim/wall"
n=0
for scn in "$@"; do
    n=$((n + 1))
    scn=$(cd "$(dirname "$scn")" && pwd)/$(basename "$scn")
    name=$(basename "$scn")
    copy=$work/run$n
    from=$(simRoot "$scn")
    if [ -n "$from" ]; then
        mkdir -p "$copy"
        cp -r "$from/." "$copy/"
        dir=$copy/${scn#"$from"/}
        dir=$(dirname "$dir")
    else
        dir=$copy
        mkdir -p "$dir"
        cp "$(dirname "$scn")"/* "$dir/"
    fi
    for script in "" "$dir"/*.txt; do
        [ -z "$script" ] || [ -f "$script" ] || continue
        # A script that names a scenario is for that one only.
        if [ -n "$script" ] && grep -q '[A-Za-z0-9_-]*\.scn' "$script" &&
            ! grep -q "$name" "$script"; then
            continue
        fi
        { echo "0 hud off"; [ -z "$script" ] || cat "$script"; } >"$work/hud-off.txt"
        with=()
        [ -z "$script" ] || with=(--script "$script")
        long=$(awk -v s="$secs" 'BEGIN { print 2 * s }')
        # The five runs take turns, so that a busy moment of the machine
        # falls on all of them alike; each keeps its best time.
        fixed=1e9 on1=1e9 on2=1e9 off1=1e9 off2=1e9
        off=(--script "$work/hud-off.txt")
        for ((i = 0; i < repeat; ++i)); do
            keep fixed "$dir" "$name" "${with[@]}" --until 0
            keep on1 "$dir" "$name" "${with[@]}" --until "$secs"
            keep on2 "$dir" "$name" "${with[@]}" --until "$long"
            keep off1 "$dir" "$name" "${off[@]}" --until "$secs"
            keep off2 "$dir" "$name" "${off[@]}" --until "$long"
        done
        label=$([ -z "$script" ] && echo "(none)" || basename "$script")
        awk -v n="$name" -v sc="$label" -v s="$secs" -v dt="$dt" -v on1="$on1" -v on2="$on2" \
            -v off1="$off1" -v off2="$off2" -v fixed="$fixed" 'BEGIN {
            frames = s / dt
            on = (on2 - on1) / frames; off = (off2 - off1) / frames
            printf "%-20s %-12s %9.3f %9.3f %7.2f %8.4f %9.0f\n", n, sc, on * 1e6, off * 1e6,
                on / off, fixed, 2 * s / on2 }'
    done
done
