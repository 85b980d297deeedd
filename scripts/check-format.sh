#!/bin/bash
# The house format: every C/C++ source as .clang-format has it, and no line
# of code, CMake or script over 100 characters. With --fix the C/C++ sources
# are formatted in place (long lines elsewhere are left to be wrapped by hand).
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."

fix=
case "${1:-}" in
  "") ;;
  --fix) fix=1 ;;
  *) echo "usage: scripts/check-format.sh [--fix]" >&2; exit 2 ;;
esac
format=clang-format-14
command -v $format >/dev/null || {
  echo "check-format: $format not found: run scripts/install-deps.sh" >&2; exit 2; }

# The files git tracks.
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h' '*.c')
mapfile -t others < <(git ls-files -- '*.cmake' '*CMakeLists.txt' '*.sh' '*.pl' '*.py' '.ci/*')

status=0
if [ -n "$fix" ]; then
  $format -i "${sources[@]}"
elif ! $format --dry-run -Werror "${sources[@]}"; then
  echo "check-format: run scripts/check-format.sh --fix" >&2
  status=1
fi
if ! awk 'length > 100 { print FILENAME ":" FNR ": " length " characters"; bad = 1 }
          END { exit bad }' "${sources[@]}" "${others[@]}"; then
  echo "check-format: lines over 100 characters" >&2
  status=1
fi
exit $status
