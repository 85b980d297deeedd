#!/bin/bash
# Runs one Windows program under Wine with a time limit, Wine's and the
# program's output going to the caller's standard output and error (or to
# files named by --out and --err), and returns the program's exit code
# (124 when the time ran out). The caller's own output files are written
# on, never truncated.
#   scripts/wine-run.sh [--timeout S] [--out FILE] [--err FILE] [--cwd DIR] PROGRAM [ARGS...]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"

limit=60 out= err= cwd=
while [ $# -gt 0 ]; do
  case "$1" in
    --timeout) limit=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --err) err=$2; shift 2 ;;
    --cwd) cwd=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
[ $# -ge 1 ] || {
  echo "usage: wine-run.sh [--timeout S] [--out FILE] [--err FILE] [--cwd DIR]" \
    "PROGRAM [ARGS...]" >&2
  exit 2; }
[ -f "$WINEPREFIX/.palvane-prefix" ] || "$here/wine-prefix.sh" >&2 || exit 2

# Opened before the change of folder, so that a relative name is the
# caller's; reopening /dev/stdout instead would truncate a file it is.
[ -n "$out" ] && { exec >"$out" || exit 2; }
[ -n "$err" ] && { exec 2>"$err" || exit 2; }
[ -n "$cwd" ] && { cd "$cwd" || exit 2; }
timeout -k 5 "$limit" wine "$@" </dev/null
rc=$?
[ $rc -eq 124 ] && echo "wine-run: $1 did not end within $limit s" >&2
exit $rc
