#!/bin/bash
# Runs one runner command line in both builds, the native runner and the
# Windows runner under Wine, and fails unless both give the same standard
# output, standard error, exit code and output files (pictures only by
# their size: pixels follow the fonts). A command line with
# --no-payload-library also runs under Wine from a copy of the program folder
# without Vorrel.dll and without the flag: the library really missing must
# look the same.
#   wine-compare.sh --native EXE --wine EXE [--dir DIR] [--timeout S] [--keep DIR] -- ARGS...
# Runs in DIR (default: here); files the runs write there are moved aside
# and compared. Tests sharing a folder must not run at the same time.
# --ignore REGEX (repeatable) leaves out the output lines it matches, for a
# difference that is known and written down where the test is declared; the
# unnamed handles ("#1", "#2", ...) of what is left are then numbered afresh.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

native= wine= dir=. limit=60 keep= ignore=()
while [ $# -gt 0 ]; do
  case "$1" in
    --native) native=$2; shift 2 ;;
    --wine) wine=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --timeout) limit=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    --ignore) ignore+=("$2"); shift 2 ;;
    --) shift; break ;;
    *) echo "wine-compare: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$native" ] && [ -n "$wine" ] && [ $# -gt 0 ] || {
  echo "usage: wine-compare.sh --native EXE --wine EXE [--dir DIR] [--timeout S] [--keep DIR]" \
    "-- ARGS..." >&2; exit 2; }
[ -x "$native" ] || {
  echo "wine-compare: no native runner $native (build the native preset first)" >&2; exit 2; }
[ -f "$wine" ] || { echo "wine-compare: no Windows runner $wine" >&2; exit 2; }
cd "$dir" || exit 2

work=${keep:-$(mktemp -d)}
mkdir -p "$work"
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT

# Runs one build: its output goes to $work/NAME.{out,err,rc}, the files it
# wrote here to $work/NAME.files/.
run() {
  local name=$1; shift
  mkdir -p "$work/$name.files"
  touch "$work/$name.stamp"
  sleep 0.01
  "$@" >"$work/$name.out" 2>"$work/$name.err"
  echo $? >"$work/$name.rc"
  if [ ${#ignore[@]} -gt 0 ]; then
    for part in out err; do
      local f="$work/$name.$part" pattern
      for pattern in "${ignore[@]}"; do
        grep -vE -- "$pattern" "$f" >"$f.kept"; mv "$f.kept" "$f"
      done
      perl -pi -e 's{"#(\d+)"}{"\"#" . ($n{$1} //= ++$c) . "\""}ge' "$f"
    done
  fi
  find . -type f -newer "$work/$name.stamp" -print0 | while IFS= read -r -d '' f; do
    mkdir -p "$work/$name.files/$(dirname "$f")"
    mv "$f" "$work/$name.files/$f"
  done
}

# Size of a PNG picture (IHDR width and height), or "not a PNG".
pngSize() { od -An -tx1 -j16 -N8 "$1" 2>/dev/null | tr -d ' \n'; }

compare() {
  local a=$1 b=$2 failed=0
  for part in rc out err; do
    if ! cmp -s "$work/$a.$part" "$work/$b.$part"; then
      echo "wine-compare: $b differs from $a in $part:"
      diff "$work/$a.$part" "$work/$b.$part" | head -20
      failed=1
    fi
  done
  local files
  files=$( (cd "$work/$a.files" && find . -type f; cd "$work/$b.files" && find . -type f) | sort -u)
  for f in $files; do
    local fa="$work/$a.files/$f" fb="$work/$b.files/$f"
    if [ ! -f "$fa" ] || [ ! -f "$fb" ]; then
      echo "wine-compare: only one of $a and $b wrote $f"; failed=1
    elif [[ "$f" == *.png ]]; then
      [ "$(pngSize "$fa")" = "$(pngSize "$fb")" ] || {
        echo "wine-compare: $f: pictures of different sizes"; failed=1; }
    elif ! cmp -s "$fa" "$fb"; then
      echo "wine-compare: $b wrote $f differently:"; diff "$fa" "$fb" | head -20; failed=1
    fi
  done
  return $failed
}

run native "$native" "$@"
run wine "$here/wine-run.sh" --timeout "$limit" "$wine" "$@"
status=0
compare native wine || status=1

no_library=0 args=()
for a in "$@"; do
  if [ "$a" = --no-payload-library ]; then no_library=1; else args+=("$a"); fi
done
if [ $no_library -eq 1 ]; then
  bin=$work/bin-without-library
  cp -r "$(dirname "$wine")" "$bin" && rm -f "$bin/Vorrel.dll"
  run wine-missing "$here/wine-run.sh" --timeout "$limit" "$bin/$(basename "$wine")" "${args[@]}"
  rm -rf "$bin"
  compare native wine-missing || status=1
fi

[ $status -eq 0 ] && echo "wine-compare: same in both builds: $*"
exit $status
