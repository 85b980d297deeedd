#!/bin/bash
# Checks the built deck module the way the simulator and Windows will see it:
# a 32-bit PE DLL, exactly the six exports, undecorated; the dialog templates
# of resources/Palvane.rc compiled in unchanged (ids 101 and 200, nothing
# else); Vorrel.dll bound by delayed loading only, and nothing else delayed;
# imports only from the system DLLs, the C runtime DLL and the host
# executable; its vessels built on VESSEL3 (it imports VESSEL3's constructor,
# whose HUD callback every line of the simulator calls); no destructor of
# VESSEL, VESSEL2 or VESSEL3 imported (the host exports none). With --lists
# (the release DLL) also: the imports from the host and
# from Vorrel.dll are exactly the derived lists, and the protections of a
# Visual Studio release are there: the load configuration with the /GS
# cookie, SafeSEH, ASLR and DEP. Prints one line per problem.
#   check-dll.sh --tools PREFIX --rc FILE.rc|--res FILE.res [--host NAME.exe]
#                [--crt NAME.dll] [--lists DIR] DLL
set -uo pipefail
export LC_ALL=C

tools=i686-w64-mingw32- rc= res= host=orbiter.exe crt=msvcrt.dll lists=
while [ $# -gt 1 ]; do
  case "$1" in
    --tools) tools=$2; shift 2 ;;
    --rc) rc=$2; shift 2 ;;
    --res) res=$2; shift 2 ;;
    --host) host=$2; shift 2 ;;
    --crt) crt=$2; shift 2 ;;
    --lists) lists=$2; shift 2 ;;
    *) break ;;
  esac
done
usage="check-dll.sh --tools PREFIX --rc FILE.rc|--res FILE.res [--host NAME.exe] [--crt NAME.dll]"
dll=${1:?usage: $usage [--lists DIR] DLL}
objdump=${tools}objdump windres=${tools}windres
tables() { perl "$(dirname "$0")/pe-tables.pl" "$@" "$dll"; }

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
exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^\t\[/ {print $NF; next}
  t {t=0}' <<<"$headers" | sort | tr '\n' ' ')
[ "$exports" = "$want_exports" ] || problem "exports are '${exports% }', want '${want_exports% }'"

# Imports: the system's DLLs, the C runtime and the host; Vorrel.dll delayed.
imports=$(tables imports) || problem "import tables not readable"
allowed=" kernel32.dll user32.dll gdi32.dll shell32.dll $(lower <<<"$crt $host") "
loaded=$(awk '$1 == "load" {print $2}' <<<"$imports" | lower | sort -u)
for name in $loaded; do
  case "$allowed" in *" $name "*) continue ;; esac
  if [ "$name" = vorrel.dll ]; then
    problem "imports Vorrel.dll at load time (must be delay-loaded)"
  else
    problem "unexpected import $name"
  fi
done
grep -qx "$(lower <<<"$host")" <<<"$loaded" || problem "does not import the host API from $host"
delayed=$(tables delayed 2>&1)
grep -qiE '^vorrel\.dll [1-9]' <<<"$delayed" ||
  problem "no delayed import of Vorrel.dll (delay-loaded: ${delayed:-none})"
others=$(grep -viE '^vorrel\.dll ' <<<"$delayed" | awk '{print $1}' | tr '\n' ' ')
[ -z "$others" ] || problem "delay-loads ${others% } besides Vorrel.dll"

# The SDK's VESSEL, VESSEL2 and VESSEL3 have no destructor: a module that
# imports one does not load. MSVC names ??1VESSEL@@..., g++ names
# _ZN6VESSELD1Ev.
destructors=$(awk '$3 ~ /^\?\?1VESSEL[23]?@@|^_ZN(6VESSEL|7VESSEL[23])D[012]Ev$/ {print $3}' \
  <<<"$imports" | tr '\n' ' ')
[ -z "$destructors" ] || problem "imports a destructor the host does not export: $destructors"

# A VESSEL2 alone gets no HUD callback from most hosts: the 2024 release with
# a graphics client and the current version draw a vessel's HUD through
# VESSEL3's. MSVC names ??0VESSEL3@@QAE@PAXH@Z, g++ _ZN7VESSEL3C1EPvi.
awk '$3 ~ /^\?\?0VESSEL3@@|^_ZN7VESSEL3C[12]E/' <<<"$imports" | grep -q . ||
  problem "imports no constructor of VESSEL3: most hosts would draw no HUD for its vessels"

# The release DLL: its imports from the host and the library are the
# derived lists, and it has a Visual Studio release's protections.
if [ -n "$lists" ]; then
  for list in "$lists/$host.def:load" "$lists/Vorrel.dll.def:delay"; do
    file=${list%:*} how=${list##*:} name=$(basename "${list%:*}" .def)
    want=$(grep -vE '^\s*(;|LIBRARY|EXPORTS)' "$file" 2>/dev/null | awk 'NF {print $1}' | sort)
    [ -n "$want" ] || { problem "no derived list $file"; continue; }
    got=$(awk -v how="$how" -v dll="$(lower <<<"$name")" \
      'tolower($2) == dll && $1 == how {print $3}' <<<"$imports" | sort)
    [ "$got" = "$want" ] || problem "imports from $name differ from $(basename "$file"): $(diff \
      <(echo "$want") <(echo "$got") | grep '^[<>]' | head -4 | tr '\n' ' ')"
  done
  loadconfig=$(tables loadconfig)
  dllchars=$(awk '/^DllCharacteristics/ {print $2; exit}' <<<"$headers")
  if [ -z "$loadconfig" ]; then
    problem "no load configuration: no /GS cookie, no SafeSEH handler table"
  else
    read -r _ size _ cookie _ sehtable _ sehcount <<<"$loadconfig"
    (( cookie )) || problem "no /GS cookie in the load configuration"
    # SafeSEH: the table of the image's handlers, or none at all and the
    # image says so (every object declared its handlers and there are none).
    (( size >= 0x48 && (sehtable || (0x$dllchars & 0x400)) )) ||
      problem "no SafeSEH: no handler table in the load configuration and not NO_SEH"
  fi
  (( 0x$dllchars & 0x40 )) || problem "not DYNAMIC_BASE (ASLR)"
  (( 0x$dllchars & 0x100 )) || problem "not NX_COMPAT (DEP)"
fi

# Resources: the templates of the .rc file, and nothing else, as the build's
# resource compiler reads it: windres here, or the .res file it made (--res;
# llvm-rc follows Microsoft's rc, which differs from windres in details).
if [ -n "$rc$res" ]; then
  got=$("$windres" -i "$dll" -O rc 2>&1) || got=
  if [ -z "$got" ]; then
    problem "has no resources"
  else
    types=$(grep -o 'Type: [a-z0-9]*' <<<"$got" | sort -u | tr '\n' ' ')
    names=$(grep -o 'Name: [^ ]*\.' <<<"$got" | tr -d '.' | awk '{print $2}' | sort -n |
      tr '\n' ' ')
    [ "$types" = "Type: dialog " ] || problem "resource types are '${types% }', want only dialogs"
    [ "$names" = "101 200 " ] || problem "dialog ids are '${names% }', want '101 200'"
    tmp=$(mktemp) && trap 'rm -f "$tmp"' EXIT
    if [ -n "$res" ]; then
      cp "$res" "$tmp"
    elif ! "$windres" -I "$(dirname "$rc")" -i "$rc" -O res -o "$tmp" 2>/dev/null; then
      problem "cannot compile $rc to compare"
    fi
    if [ -s "$tmp" ]; then
      want=$("$windres" -i "$tmp" -O rc | sed 's/ MOVEABLE PURE DISCARDABLE//')
      [ "$got" = "$want" ] || problem "dialog templates differ from $(basename "${res:-$rc}"):" \
        "$(diff <(echo "$want") <(echo "$got") | head -4 | tr '\n' ' ')"
    fi
  fi
fi

[ $problems -eq 0 ] && echo "check-dll: $dll: ok (i386, exports: ${exports% };" \
  "imports: $(tr '\n' ' ' <<<"$loaded")+ delayed $(tr '\n' ' ' <<<"$delayed")functions;" \
  "dialogs ${names% }${lists:+; /GS cookie, SafeSEH, ASLR, DEP})"
[ $problems -eq 0 ]
