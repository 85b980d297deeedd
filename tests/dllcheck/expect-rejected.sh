#!/bin/bash
# Runs a check that must fail and must name each listed fault.
#   expect-rejected.sh PATTERN... -- COMMAND [ARGS...]
patterns=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do patterns+=("$1"); shift; done
shift
out=$("$@" 2>&1) && { echo "$out"; echo "expect-rejected: the check passed"; exit 1; }
echo "$out"
missing=0
for p in "${patterns[@]}"; do
  grep -qE -- "$p" <<<"$out" || { echo "expect-rejected: not reported: $p"; missing=1; }
done
exit $missing
