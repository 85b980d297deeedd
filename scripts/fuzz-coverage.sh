#!/bin/bash
# What each fuzz target reaches: the edges and features (libFuzzer's cov and
# ft) of its seed corpus alone, and of the corpus it has grown from those
# seeds after 60 s and after SECONDS, the median of three seeds; every
# corpus replayed through the same binary (-runs=0), so that the figures
# compare. Fuzzed as `ctest --preset fuzz` fuzzes (the same sanitizers and
# flags, the seed corpus and the dictionary), several runs at a time.
#
#   scripts/fuzz-coverage.sh [BUILD_DIR] [SECONDS] [TARGET...]
#
# BUILD_DIR defaults to build/fuzz (cmake --preset fuzz); its fuzzers are
# built first. SECONDS (default 600) is each run's length; the corpus is
# also kept as it was at 60 s. The targets default to all four. SEEDS
# (default "1 2 3") are libFuzzer's seeds; JOBS (default 6) runs at a time;
# OUT (default BUILD_DIR/coverage) keeps the corpora, the logs and, for each
# target, the replay of its median seed's last corpus with -print_coverage:
# TARGET.files (every source file of the project with the edges reached of
# its functions') and TARGET.uncovered (the functions never reached); and
# the same corpus replayed through the targets built with clang's source
# coverage (LINES_BUILD, default BUILD_DIR-lines, made with
# PALVANE_FUZZ_LINES): TARGET.lines (llvm-cov's report of src/ and sim/)
# and TARGET.unreached (every run of lines no input reaches). REPORT=1
# reports again on the runs OUT holds, without fuzzing.
#
# The first table: cov and ft of the seeds, after 60 s and after SECONDS
# (median, and each seed's), the growth from 60 s to SECONDS, and the
# executions a second of the runs. The second: cov as the running fuzzer
# reported it, at times up to SECONDS (median of the seeds): where it stops
# growing. The third: the lines of the module and of the stand-ins that the
# median seed's corpus reaches, and the runs of lines it never reaches.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/fuzz}
secs=${2:-600}
[ $# -gt 2 ] && shift 2 || set -- deck_block runner_files editor_fields dialog_messages
seeds=${SEEDS:-1 2 3}
jobs=${JOBS:-6}
out=${OUT:-$build/coverage}
if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset fuzz >/dev/null)
fi
cmake --build "$build" --target palvane_fuzzers >/dev/null
[ -n "${REPORT:-}" ] || rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
flags=(-max_len=8192 -timeout=10 -rss_limit_mb=2048 -detect_leaks=0 -entropic=0)
# A replay runs its inputs in one order and without address randomisation:
# a few edges (a hash's collisions) depend on where things are.
fixed=(setarch "$(uname -m)" -R)
"${fixed[@]}" true 2>/dev/null || fixed=()

# cov and ft of the corpus folders given, run once each and not fuzzed.
replay() {
    local t=$1 empty
    shift
    empty=$(mktemp -d "$out/empty.XXXXXX")
    "${fixed[@]}" "$build/bin/fuzz_$t" -runs=0 -seed=1 -shuffle=0 "${flags[@]}" "$empty" "$@" 2>&1 |
        awk '/INITED/ { for (i = 1; i < NF; ++i) { if ($i == "cov:") c = $(i + 1);
                                                   if ($i == "ft:") f = $(i + 1) } }
             END { print c + 0, f + 0 }'
    rm -rf "$empty"
}

# One run: target $1 from its seeds with libFuzzer's seed $2, every line of
# its log stamped with the seconds since it started; the corpus kept at 60 s.
# A run that fails (a crash, a leak, a timeout) is noted in $out/failed.
fuzz() {
    local t=$1 seed=$2 dir=$out/$1.$2 dict=() start status=0
    mkdir -p "$dir/corpus"
    [ -f "$root/tests/fuzz/$t.dict" ] && dict=(-dict="$root/tests/fuzz/$t.dict")
    start=$EPOCHREALTIME
    # libFuzzer replaces the inputs it reduces: a file may go while it is copied.
    (sleep 60 && cp -r "$dir/corpus" "$dir/corpus60" 2>/dev/null || true) &
    echo $! >"$dir/copier"
    # The fuzzer's process id is kept while it runs, so that an ended script
    # can end it.
    sh -c 'echo $$ >"$0"; exec "$@"' "$dir/pid" "$build/bin/fuzz_$t" -seed="$seed" \
        -max_total_time="$secs" -print_final_stats=1 "${flags[@]}" "${dict[@]}" \
        -artifact_prefix="$dir/" "$dir/corpus" "$root/tests/fuzz/corpus/$t" 2>&1 |
        while IFS= read -r line; do
            awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f ", b - a }'
            printf '%s\n' "$line"
        done >"$dir/log" || status=$?
    rm -f "$dir/pid"
    wait
    rm -f "$dir/copier"
    [ -d "$dir/corpus60" ] || cp -r "$dir/corpus" "$dir/corpus60" # a run of 60 s or less
    if [ "$status" -ne 0 ]; then
        local why input
        why=$(grep -m1 -E 'ERROR|fuzz: ' "$dir/log" | cut -d' ' -f2- || true)
        input=$(find "$dir" -maxdepth 1 -name '*-*' -type f | tr '\n' ' ')
        echo "fuzz_$t -seed=$seed ended at $(tail -1 "$dir/log" | cut -d' ' -f1) s" \
            "with $status: ${why:-no message} ${input}" >>"$out/failed"
    fi
}

# A script that ends early ends its runs: the fuzzers, the copiers that
# wait for 60 s, the runs' shells.
stopRuns() {
    local p
    for p in "$out"/*/pid "$out"/*/copier; do
        [ -f "$p" ] && kill "$(cat "$p")" 2>/dev/null
    done
    for p in $(jobs -p); do
        kill "$p" 2>/dev/null
    done
    return 0
}
trap stopRuns EXIT

if [ -z "${REPORT:-}" ]; then
    running=0
    for t in "$@"; do
        for s in $seeds; do
            if [ "$running" -ge "$jobs" ]; then
                wait -n
                running=$((running - 1))
            fi
            fuzz "$t" "$s" &
            running=$((running + 1))
        done
    done
    while [ "$running" -gt 0 ]; do
        wait -n
        running=$((running - 1))
    done
fi

median() { tr ' ' '\n' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-16s %11s %17s %17s %7s  %s\n' target "seeds" "after 60 s" "after ${secs} s" growth \
    "exec/s; each seed's cov at 60 s and at ${secs} s"
for t in "$@"; do
    seedsOnly=$(replay "$t" "$root/tests/fuzz/corpus/$t")
    c60=() f60=() cEnd=() fEnd=() each="" rates=()
    for s in $seeds; do
        dir=$out/$t.$s
        read -r c f < <(replay "$t" "$root/tests/fuzz/corpus/$t" "$dir/corpus60")
        c60+=("$c") f60+=("$f")
        read -r c f < <(replay "$t" "$root/tests/fuzz/corpus/$t" "$dir/corpus")
        cEnd+=("$c") fEnd+=("$f")
        each+=" ${c60[-1]}/$c"
        rates+=("$(awk '/stat::average_exec_per_sec/ { print $3 }' "$dir/log")")
        echo "$c $s" >>"$out/$t.final.new"
    done
    mv "$out/$t.final.new" "$out/$t.final"
    m60c=$(echo "${c60[@]}" | median) m60f=$(echo "${f60[@]}" | median)
    mEc=$(echo "${cEnd[@]}" | median) mEf=$(echo "${fEnd[@]}" | median)
    rate=$(echo "${rates[@]}" | median)
    read -r sc sf <<<"$seedsOnly"
    growth=$(awk -v a="$m60c" -v b="$mEc" 'BEGIN { print a ? 100 * (b - a) / a : 0 }')
    printf '%-16s %5d/%-5d %8d/%-8d %8d/%-8d %+6.1f%%  %s;%s\n' "$t" "$sc" "$sf" "$m60c" "$m60f" \
        "$mEc" "$mEf" "$growth" "$rate" "$each"
done

echo
times=(10 30 60 120 300 600 1200 1800 3600)
printf '%-16s' "cov at s"
for x in "${times[@]}"; do [ "$x" -le "$secs" ] && printf ' %7d' "$x"; done
echo
for t in "$@"; do
    printf '%-16s' "$t"
    for x in "${times[@]}"; do
        [ "$x" -le "$secs" ] || continue
        vals=()
        for s in $seeds; do
            vals+=("$(awk -v x="$x" '$1 <= x && / cov: / {
                for (i = 2; i < NF; ++i) if ($i == "cov:") c = $(i + 1) } END { print c + 0 }' \
                "$out/$t.$s/log")")
        done
        printf ' %7d' "$(echo "${vals[@]}" | median)"
    done
    echo
done

# What the median seed's last corpus reaches, function by function, in the
# project's own sources.
for t in "$@"; do
    seed=$(sort -n "$out/$t.final" | awk '{ v[NR] = $2 } END { print v[int((NR + 1) / 2)] }')
    empty=$(mktemp -d "$out/empty.XXXXXX")
    "${fixed[@]}" "$build/bin/fuzz_$t" -runs=0 -seed=1 -shuffle=0 -print_coverage=1 \
        "${flags[@]}" "$empty" \
        "$root/tests/fuzz/corpus/$t" "$out/$t.$seed/corpus" >"$out/$t.coverage" 2>&1 || true
    rm -rf "$empty"
    grep -E '^(UN)?COVERED_FUNC' "$out/$t.coverage" | grep -F " $root/" |
        sed "s| $root/| |" >"$out/$t.functions" || true
    awk '{ split($5, e, "/"); file = $NF; sub(/:[0-9]+$/, "", file)
           got[file] += e[1]; all[file] += e[2] }
         END { for (f in all) printf "%6d/%-6d %5.1f%% %s\n", got[f], all[f],
                                     all[f] ? 100 * got[f] / all[f] : 0, f }' \
        "$out/$t.functions" | sort -k3 >"$out/$t.files"
    grep '^UNCOVERED_FUNC' "$out/$t.functions" | awk '{ $1 = $2 = $3 = ""; print }' |
        sed 's/^ *//' >"$out/$t.uncovered" || true
done
# The lines no input of that corpus reaches, by clang's source coverage: the
# same targets built with PALVANE_FUZZ_LINES (LINES_BUILD, default
# BUILD_DIR-lines), the corpus replayed through them.
lines=${LINES_BUILD:-$build-lines}
if [ ! -f "$lines/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset fuzz -B "$lines" -DPALVANE_FUZZ_LINES=ON >/dev/null)
fi
cmake --build "$lines" --target palvane_fuzzers >/dev/null
objects=()
for o in "$lines"/bin/*.so; do objects+=(-object "$o"); done
echo
printf '%-16s %16s %16s %9s\n' "lines reached" "module (src)" "stand-ins (sim)" "unreached"
for t in "$@"; do
    seed=$(sort -n "$out/$t.final" | awk '{ v[NR] = $2 } END { print v[int((NR + 1) / 2)] }')
    prof=$out/$t.profiles
    mkdir -p "$prof"
    empty=$(mktemp -d "$out/empty.XXXXXX")
    LLVM_PROFILE_FILE="$prof/%m-%p.profraw" "${fixed[@]}" "$lines/bin/fuzz_$t" -runs=0 -seed=1 \
        -shuffle=0 "${flags[@]}" "$empty" "$root/tests/fuzz/corpus/$t" "$out/$t.$seed/corpus" \
        >/dev/null 2>&1 || true
    rm -rf "$empty"
    llvm-profdata-14 merge -sparse "$prof"/*.profraw -o "$out/$t.profdata"
    cov=("$lines/bin/fuzz_$t" "${objects[@]}" -instr-profile="$out/$t.profdata")
    # (Inline functions of shared headers differ between the objects: that
    # warning is left out.)
    llvm-cov-14 report "${cov[@]}" "$root/src" "$root/sim" >"$out/$t.lines" 2>/dev/null
    # Runs of lines never reached, file by file: FILE:FIRST-LAST.
    llvm-cov-14 export -format=lcov "${cov[@]}" "$root/src" "$root/sim" 2>/dev/null |
        awk -v root="$root/" '/^SF:/ { file = substr($0, 4); sub(root, "", file); next }
            /^DA:/ { split(substr($0, 4), d, ",")
                     if (d[2] == 0) { if (file == f && d[1] == last + 1) { last = d[1]; next }
                                      if (f != "") print f ":" first "-" last
                                      f = file; first = last = d[1] } }
            END { if (f != "") print f ":" first "-" last }' >"$out/$t.unreached"
    # The report names files from the folder the sources share (the root).
    awk '$1 ~ /^(src|sim)\// { part = substr($1, 1, 3); all[part] += $8; missed[part] += $9 }
         END { for (p in all) printf "%s %d %d\n", p, all[p] - missed[p], all[p] }' \
        "$out/$t.lines" >"$out/$t.parts"
    read -r _ sg st < <(grep '^src ' "$out/$t.parts")
    read -r _ mg mt < <(grep '^sim ' "$out/$t.parts")
    printf '%-16s %6d/%-5d %3.0f%% %6d/%-5d %3.0f%% %9d\n' "$t" "$sg" "$st" \
        "$(awk -v a="$sg" -v b="$st" 'BEGIN { print 100 * a / b }')" "$mg" "$mt" \
        "$(awk -v a="$mg" -v b="$mt" 'BEGIN { print 100 * a / b }')" "$(wc -l <"$out/$t.unreached")"
done

echo
echo "Per target (seed of the median coverage): $out/TARGET.files, $out/TARGET.uncovered"
echo "(functions), $out/TARGET.lines (llvm-cov's report) and $out/TARGET.unreached (lines)"
if [ -f "$out/failed" ]; then
    echo "fuzz-coverage.sh: runs that failed (their figures are of a shorter run):" >&2
    cat "$out/failed" >&2
    exit 1
fi
