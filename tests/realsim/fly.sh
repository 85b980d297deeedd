#!/bin/bash
# Flies one scenario test in the simulator itself and holds its records
# against the native runner's: the runner runs SCRIPT on SCENARIO with --json
# and OPTIONS; the simulator (a copy of REALSIM laid out in WORK, the folders
# linked, with the win32 build's Palvane.dll, Vorrel.dll and Palvane.cfg and
# the probe plugin) runs the same frames with the probe running the same
# script; compare.pl compares the two, with the table of known differences
# in TABLE. Then every scenario the simulator saved (the script's saves and
# the state it writes at exit) is loaded by it again and must load: every
# vessel there, on the parent its ATTACHED line names; and the native runner
# loads the same file into the same state, compared as the run was.
#   fly.sh --realsim DIR --win32 BIN --probe DLL --native RUNNER --table FILE
#          --work DIR NAME SCENARIO SCRIPT [OPTIONS...]
# WINEPREFIX must name a prefix made by scripts/wine-prefix.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

while [ $# -gt 0 ]; do
  case "$1" in
    --realsim) realsim=$(cd "$2" && pwd); shift 2 ;;
    --win32) win32=$(cd "$2" && pwd); shift 2 ;;
    --probe) probe=$2; shift 2 ;;
    --native) native=$2; shift 2 ;;
    --table) table=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    *) break ;;
  esac
done
name=$1 scenario=$2 script=$3
shift 3
options=("$@")
fail() { echo "fly: $name: $*" >&2; exit 1; }
# A row of the table of known differences: | `RECORD` | `FIELD` | `WHICH` | why |
known() { grep -qE "^\| \`$1\` \| \`$2\` \| \`($3|\*)\` \|" "$table"; }
if known case 'not flown' "$name"; then
  echo "fly: $name: not flown, see the table of known differences"
  exit 77
fi

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)

# The stand-in's records.
(cd "$work" && "$native" run "$scenario" --script "$script" --json "${options[@]}" \
  >native.jsonl 2>native.err) || fail "the native runner failed: $(cat "$work/native.err")"
dt=0.02 root_option=()
for ((i = 0; i < ${#options[@]}; ++i)); do
  [ "${options[i]}" = --dt ] && dt=${options[i + 1]}
  [ "${options[i]}" = --root ] && root_option=(--root "${options[i + 1]}")
done
until=$(perl -MJSON::PP -ne '$r = decode_json($_); print $r->{t} if exists $r->{exit}' \
  "$work/native.jsonl")
# At least one: the simulator takes --maxframes=0 for no limit, and what a
# run of no frames does at 0 the probe does in the first frame's pre-step.
frames=$(perl -e "my \$n = int($until / $dt + 0.5); print \$n > 0 ? \$n : 1")

# The simulator's folder: its own files linked, ours copied in.
root=$work/root
mkdir -p "$root"/{Modules/Plugin,Modules/Startup,Config/Vessels,Scenarios/Referee}
for f in "$realsim"/*; do
  case "$(basename "$f")" in Modules | Config | Scenarios) ;; *) ln -s "$f" "$root/" ;; esac
done
for f in "$realsim"/Modules/* "$realsim"/Config/* "$realsim"/Config/Vessels/*; do
  dest=$root/${f#"$realsim"/}
  [ -e "$dest" ] || ln -s "$f" "$dest"
done
cp "$win32/Modules/Palvane.dll" "$root/Modules/"
cp "$win32/Vorrel.dll" "$root/"
cp "$win32/Config/Vessels/Palvane.cfg" "$root/Config/Vessels/"
cp "$probe" "$root/Modules/Plugin/PalvaneProbe.dll"

# Our scenarios name the full solar system or none; the simulator's three
# bodies start in a third of the time and hold every body they fly at.
given() {
  perl -pe 's/^(\s*System\s+)Sol\s*$/$1SmallSol\n/i' "$1" |
    perl -0pe 's/\A/BEGIN_ENVIRONMENT\n  System SmallSol\nEND_ENVIRONMENT\n/
               unless /^\s*System\s/mi'
}
given "$scenario" >"$root/Scenarios/Referee/$name.scn"
cp "$script" "$root/probe.txt"

# One run of the simulator on Scenarios/SCN (without .scn) for FRAMES frames,
# the probe running probe.txt into OUT; false unless the run got to its end.
simulate() {
  local scn=$1 n=$2 out=$3
  (cd "$root" && PALVANE_PROBE_SCRIPT=probe.txt PALVANE_PROBE_OUT=$out WINEDEBUG=-all \
    timeout 120 wine Orbiter.exe "--scenariox=$scn" --maxframes="$n" --fixedstep="$dt" \
    --fastexit --plugin=PalvaneProbe >"$out.log" 2>&1) || true
  grep -q '"exit":0' "$root/$out" 2>/dev/null
}
simulate "Referee/$name" "$frames" probe.jsonl ||
  fail "the simulator did not run to the end:" \
    "$(grep -m3 -i 'unhandled\|error' "$root/probe.jsonl.log")"
cp "$root/probe.jsonl" "$work/"
status=0 n=0
perl "$here/compare.pl" --case "$name" --table "$table" "$work/native.jsonl" \
  "$work/probe.jsonl" || status=1

# Every save of the run loads again.
saves=("(Current state)")
while read -r saved; do saves+=("$saved"); done < <(perl -MJSON::PP -ne \
  '$r = decode_json($_); print "$1\n" if ($r->{probe}{saved} // "") =~ m{^Scenarios/(.*)\.scn$}' \
  "$work/probe.jsonl")
for save in "${saves[@]}"; do
  file=$root/Scenarios/$save.scn
  [ -f "$file" ] || { echo "fly: $name: no save $save.scn"; status=1; continue; }
  cp "$file" "$work/reload-$((++n)).scn"
  # A script that shows every vessel of the save at once.
  perl -ne 'print "0 vessel \"$1\" show\n" if /^BEGIN_SHIPS/../^END_SHIPS/ and /^([^\s:]+)(:|$)/
    and $1 !~ /^(BEGIN_SHIPS|END_SHIPS|END)$/' "$file" >"$root/probe.txt"
  if ! simulate "$save" 2 "reload-$n.jsonl"; then
    echo "fly: $name: the simulator did not load its save $save.scn" \
      "($(grep -m1 -i 'unhandled' "$root/reload-$n.jsonl.log" || echo 'no end'))"
    known save 'does not load' "$name" && echo "fly: $name: known" || status=1
    continue
  fi
  known save 'does not load' "$name" &&
    { echo "fly: $name: $save.scn loads: its row in the table is stale"; status=1; }
  cp "$root/reload-$n.jsonl" "$work/"
  # Every vessel where the save put it (the copy: loading (Current state)
  # writes it anew at exit), and the stand-in's load of the same file alike.
  same=0
  perl "$here/compare.pl" --reload "$work/reload-$n.scn" "$work/reload-$n.jsonl" || same=1
  (cd "$work" && "$native" run "reload-$n.scn" --script "$root/probe.txt" --until 0 --json \
    "${root_option[@]}" >"native-reload-$n.jsonl" 2>"native-reload-$n.err") ||
    { echo "fly: $name: the native runner did not load $save.scn:" \
      "$(cat "$work/native-reload-$n.err")"; status=1; continue; }
  perl "$here/compare.pl" --case "$name, $save.scn loaded" --table "$table" \
    "$work/native-reload-$n.jsonl" "$work/reload-$n.jsonl" || same=1
  if known save 'loads otherwise' "$name"; then
    [ $same = 1 ] && echo "fly: $name: known" ||
      { echo "fly: $name: $save.scn loads as saved: its row in the table is stale"; status=1; }
  elif [ $same = 1 ]; then
    status=1
  fi
done
[ $status = 0 ] && echo "fly: $name: the simulator agrees, but for the known differences"
exit $status
