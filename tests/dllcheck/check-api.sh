#!/bin/bash
# Checks that DLLs bind to the simulator's API and to nothing of the
# stand-in host: no function a DLL imports from the host is one of the
# stand-in's own (namespace sim, palvane_...); with --exports EXE (the
# simulator's program) every one is a name EXE exports; every other DLL
# imported at load time is a system DLL. Prints one line per problem.
#   check-api.sh --tools PREFIX [--host NAME.exe] [--exports EXE] DLL...
set -uo pipefail
export LC_ALL=C

tools=i686-w64-mingw32- host=orbiter.exe exe=
while [ $# -gt 1 ]; do
  case "$1" in
    --tools) tools=$2; shift 2 ;;
    --host) host=$2; shift 2 ;;
    --exports) exe=$2; shift 2 ;;
    *) break ;;
  esac
done
usage="check-api.sh --tools PREFIX [--host NAME.exe] [--exports EXE] DLL..."
[ $# -gt 0 ] || { echo "usage: $usage"; exit 2; }
lower() { tr '[:upper:]' '[:lower:]'; }
system=" kernel32.dll user32.dll gdi32.dll shell32.dll msvcrt.dll "

exported=
if [ -n "$exe" ]; then
  exported=$("${tools}objdump" -p "$exe" |
    awk '/^\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^\t\[/ {print $NF; next} t {t=0}' |
    sort -u)
  [ -n "$exported" ] || { echo "check-api: $exe: no exports read"; exit 1; }
fi

problems=0
for dll in "$@"; do
  problem() { echo "check-api: $dll: $*"; problems=$((problems + 1)); }
  # objdump's import tables: "DLL Name: X", then a line per function.
  imports=$("${tools}objdump" -p "$dll" | awk '/^\tDLL Name:/ {dll=$3; next}
    /^$/ {dll=""} dll && /^\t[0-9a-f]+\t +[0-9]+ / {print "load", dll, $3}') ||
    { problem "import tables not readable"; continue; }
  from_host=$(awk -v h="$(lower <<<"$host")" '$1 == "load" && tolower($2) == h {print $3}' \
    <<<"$imports" | sort -u)
  own=$(grep -E '^_ZN?K?3sim|^palvane_' <<<"$from_host" | tr '\n' ' ')
  [ -z "$own" ] || problem "imports the stand-in host's own ${own% }"
  if [ -n "$exe" ]; then
    missing=$(comm -23 <(echo "$from_host" | grep .) <(echo "$exported") | tr '\n' ' ')
    [ -z "$missing" ] || problem "imports what $(basename "$exe") does not export: ${missing% }"
  fi
  for name in $(awk '$1 == "load" {print $2}' <<<"$imports" | lower | sort -u); do
    case "$system $(lower <<<"$host") " in *" $name "*) continue ;; esac
    problem "imports $name, neither the host nor a system DLL"
  done
done
exit $((problems > 0))
