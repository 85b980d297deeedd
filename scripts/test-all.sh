#!/bin/bash
# The whole suite: the house format (scripts/check-format.sh), the native
# build and its tests, then the 32-bit Windows
# build, the check of its DLL and the scenario tests under Wine (every Wine
# run with a time limit, in a prefix of the build tree), then the release DLL
# (the simulator's ABI, clang-cl and lld-link): its check, its import lists,
# the same Wine tests with it in the win32 build's stand-ins, and the package
# zip made from it; then the sanitizer build (AddressSanitizer and
# UndefinedBehaviorSanitizer over the whole suite) and the fuzz targets'
# bounded runs. Prints how long each step took.
# Then, when the simulator's folder is there (../shared/realsim or
# PALVANE_REALSIM), the referee: the scenario tests flown in the simulator
# itself with the win32 build's DLLs, compared with the native runner.
#   scripts/test-all.sh [format|native|win32|realsim|release|asan|fuzz]   (default: all)
# The Wine tests compare with the native build, and the release DLL runs in
# the win32 build's stand-ins: run those parts before win32 and release.
set -euo pipefail
cd "$(dirname "$0")/.."

which=${1:-all}
usage="usage: scripts/test-all.sh [format|native|win32|realsim|release|asan|fuzz]"
case "$which" in
  all|format|native|win32|realsim|release|asan|fuzz) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
jobs=${JOBS:-$(nproc)}

need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "test-all: $tool not found: run scripts/install-deps.sh" >&2; exit 2; }
  done
}

step() {
  local name=$1; shift
  local start=$(date +%s%N)
  echo "== $name"
  "$@"
  echo "== $name: $(( ($(date +%s%N) - start) / 1000000 )) ms"
}

wants() { [ "$which" = all ] || [ "$which" = "$1" ]; }

# Configure, build and test one of the presets that need no more than that.
suite() {
  step "$1 configure" cmake --preset "$1"
  step "$1 build" cmake --build --preset "$1" -j"$jobs"
  step "$1 tests" ctest --preset "$1" -j"$jobs"
}

if wants format; then
  need clang-format-14 git
  step "format" scripts/check-format.sh
fi

if wants native; then
  need cmake ninja g++
  suite native
fi

if wants win32; then
  need i686-w64-mingw32-g++-posix i686-w64-mingw32-windres i686-w64-mingw32-dlltool \
    i686-w64-mingw32-c++filt llvm-undname-14 wine wineboot timeout perl
  step "win32 configure" cmake --preset win32
  step "win32 build" cmake --build build/win32 -j"$jobs"
  step "wine prefix" scripts/wine-prefix.sh build/win32/wineprefix
  step "win32 tests under wine" ctest --preset win32 -j"$jobs"
fi

if wants realsim; then
  realsim=${PALVANE_REALSIM:-../shared/realsim}
  if [ -f "$realsim/Orbiter.exe" ]; then
    need wine timeout perl i686-w64-mingw32-objdump
    realsim=$(cd "$realsim" && pwd)
    step "realsim configure" cmake --preset win32 -DPALVANE_REALSIM="$realsim"
    step "realsim build" cmake --build build/win32 -j"$jobs"
    step "realsim tests under wine" ctest --test-dir build/win32 -L realsim -j"$jobs" \
      --output-on-failure
  else
    echo "== realsim: skipped, no simulator at $realsim"
  fi
fi

if wants release; then
  need clang-cl-14 lld-link-14 llvm-rc-14 llvm-dlltool-14 llvm-nm-14 i686-w64-mingw32-dlltool \
    i686-w64-mingw32-objdump i686-w64-mingw32-windres wine wineboot timeout perl chmcmd
  step "release configure" cmake --preset release
  step "release build" cmake --build build/release -j"$jobs"
  step "release wine prefix" scripts/wine-prefix.sh build/release/wineprefix
  step "release tests under wine" ctest --preset release -j"$jobs"
  step "release package" cmake --build build/release --target package
fi

if wants asan; then
  need cmake ninja g++
  suite asan
fi

if wants fuzz; then
  need cmake ninja clang++
  suite fuzz
fi
