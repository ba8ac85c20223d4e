#!/usr/bin/env bash
# Headless runs without --store play on a fresh temporary store: they neither read nor change the
# player's own file, repeat exactly, and leave no temporary file behind.
#   run_headless_store.sh FARKLE ASSETS WORKDIR
set -euo pipefail
farkle=$1 assets=$2 work=$3
rm -rf "$work"
mkdir -p "$work/home" "$work/data" "$work/tmp"
export HOME="$work/home" XDG_DATA_HOME="$work/data" TMPDIR="$work/tmp"
player="$XDG_DATA_HOME/farkle/store.json"
mkdir -p "$(dirname "$player")"

# The player's store: rich in chips, music off, the first game's help already seen.
cat >"$work/player.scn" <<'SCN'
#! store-json: {"isGameLaunchFirstTime":"true","isMusicOn":"false","isSoundOn":"false","Chips_Total":"777777","Power_Total":"40","Fist_time_User":"true"}
wait 0.1
SCN
"$farkle" --headless --store "$player" --assets "$assets" --script "$work/player.scn" >/dev/null
cp "$player" "$work/player.before"

# The summary without its timings (they follow the machine's speed).
play() {
  "$farkle" --headless --assets "$assets" --seed 7 --autoplay 1 "$@" 2>/dev/null |
    sed -E 's/"(games_per_second|virtual_per_wall|wall_seconds)":[0-9.e+-]+,?//g'
}
play --store "$work/fresh.store" >"$work/fresh.json"
play >"$work/first.json"
play >"$work/second.json"

cmp -s "$work/first.json" "$work/second.json" || {
  echo "two headless runs without --store differ:" >&2; cat "$work/first.json" "$work/second.json" >&2; exit 1; }
cmp -s "$work/fresh.json" "$work/first.json" || {
  echo "a run without --store did not start from a fresh store:" >&2; cat "$work/fresh.json" "$work/first.json" >&2; exit 1; }
cmp -s "$work/player.before" "$player" || { echo "a headless run changed the player's store" >&2; exit 1; }
if [ -n "$(ls -A "$work/tmp")" ]; then
  echo "the temporary store was left behind:" >&2; ls -la "$work/tmp" >&2; exit 1
fi
# A script without --store gets a fresh store too (the player's chips are not there).
printf 'wait 0.1\nexpect store.Chips_Total != "777777"\nexpect store.Chips_Total != 777777\n' >"$work/look.scn"
"$farkle" --headless --assets "$assets" --script "$work/look.scn" >/dev/null
echo "headless runs keep off the player's store"
