#!/bin/sh
# The runner's speed: simulated seconds per wall-clock second of palvane-sim
# on the example scenarios with their scripts, with the HUD drawn every
# frame (the runner's default) and with "hud off". Each scenario runs with
# every script of its folder that names it (or names no scenario), in a
# copy of examples/ so that what a script saves stays there.
#
#   scripts/runner-speed.sh [BUILD_DIR] [SECONDS]
#
# BUILD_DIR defaults to build/bench (cmake --preset bench); it is built
# first. SECONDS (default 120) is the simulated time of each run with the HUD,
# a hundred times that without it; the script's events come first, then
# frames without events. "start" is the wall time of
# a run of one frame; "after start" counts only what follows it.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
until=${2:-120}
if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset bench >/dev/null)
fi
cmake --build "$build" --target palvane-sim >/dev/null
sim=$build/bin/palvane-sim

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/examples/." "$work/"

now() { date +%s%N; }

# Wall seconds of one run; fails the script when the run fails.
run() {
    dir=$1; shift
    start=$(now)
    if ! (cd "$dir" && "$sim" run "$@" >"$work/out.txt" 2>&1); then
        echo "runner-speed.sh: palvane-sim run $* failed:" >&2
        tail -5 "$work/out.txt" >&2
        exit 1
    fi
    echo "$start $(now)" | awk '{ printf "%.3f", ($2 - $1) / 1e9 }'
}

printf '%-26s %-12s %-4s %8s %8s %8s %10s %12s\n' scenario script hud "sim s" "wall s" "start s" "sim/wall" "after start"
find "$work/Scenarios" -name '*.scn' | sort | while read -r scn; do
    dir=$(dirname "$scn")
    name=$(basename "$scn")
    for script in "$dir"/*.txt; do
        [ -f "$script" ] || continue
        # A script that names a scenario is for that one only.
        if grep -q '[A-Za-z0-9_-]*\.scn' "$script" && ! grep -q "$name" "$script"; then
            continue
        fi
        for hud in on off; do
            s=$script
            t=$until
            if [ $hud = off ]; then
                t=$(echo "$until" | awk '{ print $1 * 100 }')
                s=$work/hud-off.txt
                { echo "0 hud off"; cat "$script"; } >"$s"
            fi
            first=$(run "$dir" "$name" --script "$s" --until 0.02)
            wall=$(run "$dir" "$name" --script "$s" --until "$t")
            echo "$first $wall" | awk -v n="${scn#$work/}" -v sc="$(basename "$script")" -v h=$hud -v u="$t" '{
                printf "%-26s %-12s %-4s %8.0f %8.3f %8.3f %10.1f %12.1f\n", n, sc, h, u, $2, $1, u / $2,
                    ($2 > $1 ? (u - 0.02) / ($2 - $1) : 0) }'
        done
    done
done
