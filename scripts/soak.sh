#!/usr/bin/env bash
# A long soak of the game on the sanitizer build: EVENTS seeded random events over every screen with
# the invariants checked after each (see hosts/headless/soak.h). On a failure the events are kept as
# a scenario, soak-SEED.scn in the current folder, that replays the run exactly:
#   build/debug/farkle --headless --script soak-SEED.scn
# usage: scripts/soak.sh EVENTS SEED
set -euo pipefail
events=${1:?usage: scripts/soak.sh EVENTS SEED} seed=${2:?usage: scripts/soak.sh EVENTS SEED}
root=$(cd "$(dirname "$0")/.." && pwd)
cmake --preset debug -S "$root" >/dev/null
cmake --build --preset debug -j8 >/dev/null
store=$(mktemp --suffix=.json)
trap 'rm -f "$store" "$store".*' EXIT
rm -f "$store"
exec "$root/build/debug/farkle" --headless --store "$store" --assets "$root/build/debug/assets" \
  --seed "$seed" --soak "$events"
