#!/usr/bin/env bash
# Long runs of the monkeys on the sanitizer build (the test suite runs short ones of each).
#   scripts/soak.sh EVENTS SEED    the soak monkey: EVENTS seeded random events over every screen with
#                                  the invariants checked after each (see hosts/headless/soak.h)
#   scripts/soak.sh monkey GAMES   the table monkeys (tests/game/monkey_test.cpp): GAMES whole games
#                                  from each of their seeds, the table's invariants after every step
# On a failure the soak keeps its events as a scenario, soak-SEED.scn in the current folder, that
# replays the run exactly:
#   build/debug/farkle --headless --script soak-SEED.scn
set -euo pipefail
usage="usage: scripts/soak.sh EVENTS SEED | scripts/soak.sh monkey GAMES"
first=${1:?$usage} second=${2:?$usage}
root=$(cd "$(dirname "$0")/.." && pwd)
cmake --preset debug -S "$root" >/dev/null
cmake --build --preset debug -j8 >/dev/null
if [ "$first" = monkey ]; then
  FARKLE_MONKEY_GAMES=$second exec "$root/build/debug/farkle_game_tests" --gtest_filter='Modes/Monkey.*'
fi
store=$(mktemp --suffix=.json)
trap 'rm -f "$store" "$store".*' EXIT
rm -f "$store"
exec "$root/build/debug/farkle" --headless --store "$store" --assets "$root/build/debug/assets" \
  --seed "$second" --soak "$first"
