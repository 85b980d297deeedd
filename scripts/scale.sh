#!/bin/sh
# How the cost of a frame and of the editor's candidate list grow with the
# world: generated scenarios of up to 1000 decks and 10000 vessels (two
# payloads a deck, plain ships before the decks), timed in the stand-in
# simulator with the module linked in; then the start and the end of a
# session up to 50000 vessels, whole and per vessel.
#
#   scripts/scale.sh [BUILD_DIR] [MAXDECKS]
#
# BUILD_DIR defaults to build/bench (cmake --preset bench); it is built first.
# Columns: decks, vessels, seconds to load and start, microseconds of a
# host frame (every vessel's pre- and post-step, no HUD), of the decks'
# pre- and post-steps alone, of that per deck, of one candidate list of the
# editor page, and the names in that list (it ends when its 4096 bytes are
# full). The second table: seconds to start (read, create, three frames) and
# to end (every vessel gone), and microseconds of each per vessel, which
# stay flat while the growth is linear.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset bench >/dev/null)
fi
cmake --build "$build" --target palvane-bench >/dev/null
exec "$build/bin/palvane-bench" scale "${2:-1000}"
