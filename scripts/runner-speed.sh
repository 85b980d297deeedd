#!/bin/sh
# The runner's speed: wall-clock time of palvane-sim on scenarios, each run
# alone and with every script of its folder that names it (or names no
# scenario), once with the HUD drawn every frame (the runner's default) and
# once with "hud off", the same simulated time both ways, in a copy of the
# scenario's folder so that what a script saves stays there.
#
#   scripts/runner-speed.sh [BUILD_DIR] [SECONDS] [SCENARIO...]
#
# BUILD_DIR defaults to build/bench (cmake --preset bench); it is built
# first. SECONDS (default 600, 30000 frames of 0.02 s) is the simulated time
# of every run. The scenarios default to every .scn under
# examples/Scenarios; class files are found as the runner finds them (the
# nearest Config/Vessels above the scenario, copied along). Each time is the
# best of REPEAT runs (default 3), which is what the machine can do when
# nothing else runs on it. Columns: simulated seconds, wall seconds with the
# HUD and without, their ratio (goal: within 5), the wall time of a run of
# no frame (start and exit), and simulated seconds per wall second with the
# HUD.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
until=${2:-600}
[ $# -gt 2 ] && shift 2 || set --
repeat=${REPEAT:-3}
if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset bench >/dev/null)
fi
cmake --build "$build" --target palvane-sim Palvane Vorrel >/dev/null
sim=$(cd "$build/bin" && pwd)/palvane-sim

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -eq 0 ]; then
    set -- $(find "$root/examples/Scenarios" -name '*.scn' | sort)
fi

now() { date +%s%N; }

# Best wall seconds of $repeat runs; fails the script when a run fails.
run() {
    dir=$1; shift
    best=1e9
    i=0
    while [ $i -lt "$repeat" ]; do
        start=$(now)
        if ! (cd "$dir" && "$sim" run "$@" >"$work/out.txt" 2>&1); then
            echo "runner-speed.sh: palvane-sim run $* failed:" >&2
            tail -5 "$work/out.txt" >&2
            exit 1
        fi
        if grep -q 'module Palvane is not there' "$work/out.txt"; then
            echo "runner-speed.sh: the deck's module did not load in $build" >&2
            exit 1
        fi
        t=$(echo "$start $(now)" | awk '{ printf "%.4f", ($2 - $1) / 1e9 }')
        best=$(echo "$best $t" | awk '{ print ($2 < $1) ? $2 : $1 }')
        i=$((i + 1))
    done
    echo "$best"
}

# The folder holding Config/Vessels nearest above a file, or nothing.
simRoot() {
    d=$(cd "$(dirname "$1")" && pwd)
    while [ "$d" != / ]; do
        [ -d "$d/Config/Vessels" ] && { echo "$d"; return; }
        d=$(dirname "$d")
    done
}

printf '%-24s %-12s %7s %8s %8s %6s %8s %9s\n' scenario script "sim s" "HUD s" "off s" "on/off" \
    "start s" "sim/wall"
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
        with=
        [ -z "$script" ] || with="--script $script"
        first=$(run "$dir" "$name" $with --until 0)
        on=$(run "$dir" "$name" $with --until "$until")
        off=$(run "$dir" "$name" --script "$work/hud-off.txt" --until "$until")
        label=$([ -z "$script" ] && echo "(none)" || basename "$script")
        echo "$on $off $first" | awk -v n="$name" -v sc="$label" -v u="$until" '{
            printf "%-24s %-12s %7.0f %8.3f %8.3f %6.2f %8.4f %9.0f\n",
                n, sc, u, $1, $2, $1 / $2, $3, u / $1 }'
    done
done
