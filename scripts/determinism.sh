#!/usr/bin/env bash
# The full determinism check: both build types built, GAMES seeded bot games (default 1,000) played
# twice in each, recorded and replayed, every final state hash the same across runs and builds.
# usage: scripts/determinism.sh [GAMES]
set -euo pipefail
games=${1:-1000}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
for preset in debug release; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j8 >/dev/null
done
tests/replay/run_determinism.sh build/debug/farkle build/debug/assets build/determinism/debug "$games" \
  build/release/farkle build/release/assets
tests/replay/run_determinism.sh build/release/farkle build/release/assets build/determinism/release "$games" \
  build/debug/farkle build/debug/assets
