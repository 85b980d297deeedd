#!/bin/bash
# Valgrind memcheck of the runner over every example: each script under
# examples/ with the scenario of its name (or the only one in its folder),
# with the journal, a save and the HUD picture; the first also as JSON and
# with the payload library missing; and the pilots' guide's HUD scene. Clean
# means no memory error and no leak that is definitely or indirectly lost;
# any report fails the run. Needs a native build without sanitizers.
#   scripts/valgrind.sh [BUILD_DIR]   (default build/native)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/native}
runner=$(realpath -m "$build/bin/palvane-sim")
command -v valgrind >/dev/null || {
  echo "valgrind.sh: valgrind not found: run scripts/install-deps.sh" >&2; exit 2; }
[ -x "$runner" ] || { echo "valgrind.sh: no runner $runner: build first" >&2; exit 2; }
if grep -q "PALVANE_SANITIZE:BOOL=ON" "$build/CMakeCache.txt" 2>/dev/null; then
  echo "valgrind.sh: $build is a sanitizer build; valgrind needs one without" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0 runs=0

# check NAME EXIT ARGS...: a run in a folder of its own (a script's own
# saves land there) that must end with exit code EXIT and a clean memcheck.
check() {
  local name=$1 expected=$2; shift 2
  local log=$work/$name.log start=$SECONDS status=0
  mkdir -p "$work/$name"
  (cd "$work/$name" && valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
      --show-leak-kinds=definite,indirect --errors-for-leak-kinds=definite,indirect \
      --log-file="$log" "$runner" run "$@" >"$work/$name.out" 2>&1) || status=$?
  runs=$((runs + 1))
  if [ "$status" -eq 99 ]; then
    failed=$((failed + 1))
    echo "FAIL $name ($((SECONDS - start)) s): memcheck found errors" >&2
    cat "$log" >&2
  elif [ "$status" -ne "$expected" ]; then
    failed=$((failed + 1))
    echo "FAIL $name: exit $status, expected $expected" >&2
    tail -n 5 "$work/$name.out" >&2
  else
    echo "ok   $name ($((SECONDS - start)) s, exit $status)"
  fi
}

first=1
while IFS= read -r script; do
  dir=$(dirname "$script")
  stem=$(basename "$script" .txt)
  scenario=$(find "$dir" -maxdepth 1 -iname "$stem.scn" | head -n 1)
  if [ -z "$scenario" ] && [ "$(find "$dir" -maxdepth 1 -name '*.scn' | wc -l)" -eq 1 ]; then
    scenario=$(find "$dir" -maxdepth 1 -name '*.scn')
  fi
  if [ -z "$scenario" ]; then
    echo "valgrind.sh: $script: no scenario of that name beside it" >&2
    failed=$((failed + 1))
    continue
  fi
  scn=$PWD/$scenario txt=$PWD/$script
  check "$stem" 0 "$scn" --script "$txt" --journal --save out.scn --hud-png hud.png
  if [ "$first" = 1 ]; then
    check "$stem.json" 0 "$scn" --script "$txt" --json --journal
    check "$stem.no_library" 1 "$scn" --script "$txt" --no-payload-library --answer yes
    first=0
  fi
done < <(find examples -name '*.txt' | sort)

check hud_picture 0 "$PWD/docs/images/hud.scn" --script "$PWD/docs/images/hud.txt" \
  --root "$PWD/examples" --hud-png hud.png

echo "valgrind: $runs runs, $failed failed"
[ "$failed" -eq 0 ]
