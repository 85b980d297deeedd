#!/bin/sh
# Instruction counts of the deck's per-frame work and of its floor under
# callgrind: a count that does not depend on the machine's load. Each case
# runs N frames (collection only around the loop) and the table shows
# instructions per frame, module / floor.
#
#   scripts/callgrind.sh [BUILD_DIR] [CASE...]
#
# BUILD_DIR defaults to build/bench (cmake --preset bench); it is built
# first. Without CASEs every case of `palvane-bench list` is counted, JOBS
# (default: the cores, at most 6) at a time.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
[ $# -gt 0 ] && shift
bench=$build/bin/palvane-bench

command -v valgrind >/dev/null || { echo "callgrind.sh: valgrind is not installed" >&2; exit 2; }
if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset bench >/dev/null)
fi
cmake --build "$build" --target palvane-bench >/dev/null

cases=${*:-$("$bench" list)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Frames per case: fewer where the HUD is drawn into pixels.
frames() {
    case $1 in
    hud/*) echo 5 ;;
    *) echo 500 ;;
    esac
}

cores=$(nproc 2>/dev/null || echo 4)
jobs=${JOBS:-$((cores < 6 ? cores : 6))}
for c in $cases; do
    for side in module floor; do
        echo "$c $side $(frames "$c")"
    done
done | xargs -P "$jobs" -n 3 sh -c '
    bench=$1 case=$2 side=$3 frames=$4
    out="$0/$(echo "$case" | tr / _).$side"
    if valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out.cg" \
        "$bench" count "$case" "$side" "$frames" >/dev/null 2>"$out.log"; then
        echo "$(sed -n "s/^summary: //p" "$out.cg") $frames" >"$out.ir"
    else
        echo "callgrind.sh: $case $side failed:" >&2
        cat "$out.log" >&2
    fi
' "$work" "$bench"

status=0
for c in $cases; do
    f=$work/$(echo "$c" | tr / _)
    if [ -s "$f.module.ir" ] && [ -s "$f.floor.ir" ]; then
        echo "$c $(cat "$f.module.ir") $(cat "$f.floor.ir")"
    else
        echo "$c -"
    fi
done >"$work/rows"
grep -q ' -$' "$work/rows" && status=1
# A frame's verdict: within 1.2 times its floor is the goal; below 0.98 the
# count (or the floor) is wrong, since the module makes every call of its
# floor (palvane-bench checks that before it counts).
awk '
    function row(name, m, f, verdict) {
        printf "%-24s %14.0f %14.0f %12.0f %7.3f  %s\n", name, m, f, m - f, m / f, verdict
    }
    BEGIN {
        printf "%-24s %14s %14s %12s %7s\n", "case", "module Ir", "floor Ir", "overhead", "ratio"
    }
    $2 == "-" { printf "%-24s (no count)\n", $1; next }
    { m[$1] = $2 / $3; f[$1] = $4 / $5; order[++n] = $1; row($1, m[$1], f[$1], "") }
    END {
        print "\nframe = pre-step + post-step (goal: within 1.2 times the floor, and at least 0.98)"
        below = 0
        for (i = 1; i <= n; ++i) {
            split(order[i], part, "/")
            if (part[1] != "poststep" && part[1] != "poststep-recentre") continue
            pre = "prestep/" part[2]
            if (!(pre in m)) continue
            name = part[1] == "poststep" ? "frame/" part[2] : "frame-recentre/" part[2]
            mm = m[pre] + m[order[i]]; ff = f[pre] + f[order[i]]
            verdict = mm / ff < 0.98 ? "BELOW ITS FLOOR: an error" \
                : mm / ff <= 1.2 ? "within goal" : "MISSES GOAL"
            below += mm / ff < 0.98
            row(name, mm, ff, verdict)
        }
        exit below > 0
    }' "$work/rows" || status=1
exit $status
