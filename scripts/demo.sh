#!/bin/bash
# A first flight: installs what the native build needs (only what is
# missing), builds it, and flies the example scenario with its script in the
# stand-in simulator. Prints what the pilot sees; writes the HUD with both
# payloads on board, before the first jettison, as build/demo/hud.png, and
# the scenario as it stands at the end as build/demo/Demo-saved.scn.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh native
cmake --preset native
cmake --build build/native -j"$(nproc)"
mkdir -p build/demo
build/native/bin/palvane-sim run examples/Scenarios/Palvane/Demo.scn --until 0.5 \
  --hud-png build/demo/hud.png >/dev/null
build/native/bin/palvane-sim run examples/Scenarios/Palvane/Demo.scn \
  --script examples/Scenarios/Palvane/demo.txt --save build/demo/Demo-saved.scn
