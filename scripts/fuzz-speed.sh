#!/bin/sh
# Executions per second of each fuzz target, run as `ctest --preset fuzz`
# runs it (the same sanitizer options and libFuzzer flags, its seed corpus
# and dictionary), one target after the other, from a fixed seed, with new
# inputs kept in a scratch folder.
#
#   scripts/fuzz-speed.sh [BUILD_DIR] [SECONDS] [TARGET...]
#
# BUILD_DIR defaults to build/fuzz (cmake --preset fuzz); its fuzzers are
# built first. SECONDS (default 20) is each target's run. The targets
# default to all four.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
secs=${2:-20}
[ $# -gt 2 ] && shift 2 || set -- deck_block runner_files editor_fields dialog_messages
if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset fuzz >/dev/null)
fi
cmake --build "$build" --target palvane_fuzzers >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

printf '%-16s %8s %10s\n' target runs "exec/s"
for t in "$@"; do
    src=$root/tests/fuzz
    mkdir -p "$work/$t"
    dict=
    [ -f "$src/$t.dict" ] && dict=-dict=$src/$t.dict
    if ! "$build/bin/fuzz_$t" -seed=1 -max_total_time="$secs" -max_len=8192 -timeout=10 \
        -rss_limit_mb=2048 -detect_leaks=0 -entropic=0 -print_final_stats=1 $dict \
        -artifact_prefix="$work/" "$work/$t" "$src/corpus/$t" >"$work/$t.log" 2>&1; then
        echo "fuzz-speed.sh: fuzz_$t failed:" >&2
        tail -20 "$work/$t.log" >&2
        exit 1
    fi
    awk -v t="$t" '/stat::number_of_executed_units/ { n = $2 }
        /stat::average_exec_per_sec/ { e = $2 }
        END { printf "%-16s %8d %10d\n", t, n, e }' "$work/$t.log"
done
