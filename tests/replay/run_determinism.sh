#!/usr/bin/env bash
# Determinism: GAMES seeded bot games (seeds 1..GAMES, one whole game each from a fresh store) are
# played twice and give the same final state hash; the first run is recorded and its headless
# replay reaches that hash. With OTHER_FARKLE (the other build type's program) the second run is
# that program's: a game that a run of this build played differently would differ there as well,
# and the same seeds must give the same hashes on both build types.
# usage: run_determinism.sh FARKLE ASSETS WORK_DIR GAMES [OTHER_FARKLE OTHER_ASSETS]
set -uo pipefail
farkle=$1 assets=$2 work=$3 games=$4 other=${5:-} other_assets=${6:-}
rm -rf "$work" && mkdir -p "$work"
if [ -n "$other" ] && [ ! -x "$other" ]; then
  echo "note: $other is not built; comparing this build's runs only"
  other=
fi

# play SEED: one line "SEED FIRST SECOND REPLAY_STATUS" (the second run the other build's if given).
play() {
  local seed=$1 dir="$work/$1" first second
  mkdir -p "$dir"
  hash_of() { sed -n 's/.*"state_hash":"\([0-9a-f]*\)".*/\1/p' "$1"; }
  "$farkle" --headless --assets "$assets" --store "$dir/a.store" --seed "$seed" --autoplay 1 \
    --record "$dir/game.scn" >"$dir/a.json" 2>/dev/null
  if [ -n "$other" ]; then
    "$other" --headless --assets "$other_assets" --store "$dir/b.store" --seed "$seed" --autoplay 1 >"$dir/b.json" 2>/dev/null
  else
    "$farkle" --headless --assets "$assets" --store "$dir/b.store" --seed "$seed" --autoplay 1 >"$dir/b.json" 2>/dev/null
  fi
  first=$(hash_of "$dir/a.json") second=$(hash_of "$dir/b.json")
  "$farkle" --headless --assets "$assets" --script "$dir/game.scn" >/dev/null 2>"$dir/replay.log"
  local replay=$?
  echo "$seed ${first:-none} ${second:-none} $replay"
}
export -f play
export farkle assets work other other_assets

seq 1 "$games" | xargs -P 4 -I{} bash -c 'play {}' | sort -n >"$work/hashes.txt"
failures=$(awk '$2 == "none" || $2 != $3 || $4 != 0 { print; n++ } END { exit n > 0 }' "$work/hashes.txt")
status=$?
played=$(wc -l <"$work/hashes.txt")
distinct=$(cut -d' ' -f2 "$work/hashes.txt" | sort -u | wc -l)
if [ "$status" -ne 0 ] || [ "$played" -ne "$games" ]; then
  echo "FAIL: runs that differ (seed, first, second${other:+ on $other}, replay status):"
  echo "$failures" | head -n 20
  exit 1
fi
echo "PASS: $games seeded games: the same hash twice${other:+ (the second on $other)}, and in the replay ($distinct distinct hashes)"
