#!/bin/bash
# Checks the built deck module the way the simulator and Windows will see it:
# a 32-bit PE DLL, exactly the six exports, undecorated; the dialog templates
# of resources/Palvane.rc compiled in unchanged (ids 101 and 200, nothing
# else); Vorrel.dll bound by delayed loading only; no imports beyond the
# system DLLs and the host executable. Prints one line per problem.
#   check-dll.sh --tools PREFIX --rc FILE.rc [--host NAME.exe] DLL
set -uo pipefail
export LC_ALL=C

tools=i686-w64-mingw32- rc= host=palvane-sim.exe
while [ $# -gt 1 ]; do
  case "$1" in
    --tools) tools=$2; shift 2 ;;
    --rc) rc=$2; shift 2 ;;
    --host) host=$2; shift 2 ;;
    *) break ;;
  esac
done
dll=${1:?usage: check-dll.sh --tools PREFIX --rc FILE.rc [--host NAME.exe] DLL}
objdump=${tools}objdump windres=${tools}windres

problems=0
problem() { echo "check-dll: $dll: $*"; problems=$((problems + 1)); }
lower() { tr '[:upper:]' '[:lower:]'; }

headers=$("$objdump" -p "$dll" 2>&1) || { echo "check-dll: $dll: not readable: $headers"; exit 1; }

# Machine: i386 (0x14c), a DLL.
grep -q 'file format pei-i386' <<<"$headers" || problem "not a 32-bit x86 PE image"
characteristics=$(awk '/^Characteristics/ {print $2; exit}' <<<"$headers")
(( characteristics & 0x2000 )) || problem "not a DLL (characteristics $characteristics)"

# Exports: exactly these, by name, undecorated.
want_exports="ExitModule GetModuleVersion InitModule ovcExit ovcInit secInit "
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^\t\[/ {print $NF; next} t {t=0}' \
  <<<"$headers" | sort | tr '\n' ' ')
[ "$exports" = "$want_exports" ] || problem "exports are '${exports% }', want '${want_exports% }'"

# Imports: the system's DLLs and the host; never Vorrel.dll directly.
allowed=" kernel32.dll user32.dll gdi32.dll shell32.dll msvcrt.dll $(lower <<<"$host") "
imports=$(awk '/DLL Name:/ {print $3}' <<<"$headers" | lower)
for name in $imports; do
  case "$allowed" in *" $name "*) continue ;; esac
  case "$name" in api-ms-win-*) continue ;; esac
  if [ "$name" = vorrel.dll ]; then
    problem "imports Vorrel.dll at load time (must be delay-loaded)"
  else
    problem "unexpected import $name"
  fi
done
grep -qx "$(lower <<<"$host")" <<<"$imports" || problem "does not import the host API from $host"

# Delayed import of Vorrel.dll, with the functions bound through it.
delayed=$(perl "$(dirname "$0")/delay-imports.pl" "$dll" 2>&1)
grep -qiE '^vorrel\.dll [1-9]' <<<"$delayed" || problem "no delayed import of Vorrel.dll (delay-loaded: ${delayed:-none})"

# Resources: the templates of the .rc file, and nothing else.
if [ -n "$rc" ]; then
  got=$("$windres" -i "$dll" -O rc 2>&1) || got=
  if [ -z "$got" ]; then
    problem "has no resources"
  else
    types=$(grep -o 'Type: [a-z0-9]*' <<<"$got" | sort -u | tr '\n' ' ')
    names=$(grep -o 'Name: [^ ]*\.' <<<"$got" | tr -d '.' | awk '{print $2}' | sort -n | tr '\n' ' ')
    [ "$types" = "Type: dialog " ] || problem "resource types are '${types% }', want only dialogs"
    [ "$names" = "101 200 " ] || problem "dialog ids are '${names% }', want '101 200'"
    tmp=$(mktemp) && trap 'rm -f "$tmp"' EXIT
    if "$windres" -I "$(dirname "$rc")" -i "$rc" -O res -o "$tmp" 2>/dev/null; then
      want=$("$windres" -i "$tmp" -O rc | sed 's/ MOVEABLE PURE DISCARDABLE//')
      [ "$got" = "$want" ] || problem "dialog templates differ from $(basename "$rc"): $(diff <(echo "$want") <(echo "$got") | head -4 | tr '\n' ' ')"
    else
      problem "cannot compile $rc to compare"
    fi
  fi
fi

[ $problems -eq 0 ] && echo "check-dll: $dll: ok (i386, exports: ${exports% }; imports: $(tr '\n' ' ' <<<"$imports")+ delayed $(tr '\n' ' ' <<<"$delayed")functions; dialogs ${names% })"
[ $problems -eq 0 ]
