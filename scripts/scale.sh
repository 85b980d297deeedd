#!/bin/sh
# How the stand-in simulator with the deck grows with the world: generated
# scenarios of 10, 100 and 1000 decks of 20 payloads, each deck on its own
# core, timed with the module linked in; then the start and end of sessions
# of plain ships up to 50000 vessels. Each row runs in a process of its own.
#
#   scripts/scale.sh [BUILD_DIR] [MAXDECKS]
#
# BUILD_DIR defaults to build/bench (cmake --preset bench); it is built first.
# Columns of the first table: decks, vessels, seconds to start (read the
# scenario, create every vessel, three frames) and that per vessel in
# microseconds, milliseconds of a host frame (every vessel's pre- and
# post-step, no HUD), milliseconds of one read pass over a buffer of the
# row's peak memory (the best of five, in the same process: the frame's
# floor when it is bound by memory), their ratio, milliseconds of one
# candidate list of the editor page, seconds to end (every vessel gone, the
# modules unloaded, every stand-in reset) and the peak memory in MiB. Then
# the ratio of the starts of 1000 and 100 decks (linear: 10). The second
# table: seconds to start and to end, and each per vessel, which stay flat
# while the growth is linear.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset bench >/dev/null)
fi
cmake --build "$build" --target palvane-bench >/dev/null
exec "$build/bin/palvane-bench" scale "${2:-1000}"
