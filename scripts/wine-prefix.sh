#!/bin/bash
# Makes the Wine prefix the win32 tests run in (once; later calls return at
# once): 32-bit, the null graphics driver so that windows, dialogs and
# message boxes work with no display, and no crash dialog, so a crash ends a
# run with an exit code instead of waiting for a click.
#   scripts/wine-prefix.sh [PREFIX]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] && export WINEPREFIX=$(realpath -m "$1")
source "$here/wine-env.sh"

stamp="$WINEPREFIX/.palvane-prefix"
[ -f "$stamp" ] && exit 0

for tool in wine wineboot wineserver timeout; do
  command -v $tool >/dev/null || {
    echo "wine-prefix: $tool not found: run scripts/install-deps.sh" >&2; exit 2; }
done

mkdir -p "$WINEPREFIX"
log="$WINEPREFIX/prefix.log"
start=$(date +%s%N)
timeout -k 10 180 wineboot -i >"$log" 2>&1
timeout -k 10 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >>"$log" 2>&1
timeout -k 10 60 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 \
  /f >>"$log" 2>&1
# The registry reaches the disk when the server ends.
timeout -k 10 60 wineserver -w
touch "$stamp"
echo "wine prefix ready: $WINEPREFIX ($(( ($(date +%s%N) - start) / 1000000 )) ms)"
