#!/usr/bin/env bash
# The same game on every processor and C++ library: GAMES seeded bot games (seeds 1..GAMES, one
# whole game each from a fresh store) played by the REFERENCE program (x86-64) and by each TARGET
# (the arm64 and armv7 programs under qemu, the libc++ build) end in the same state hash, and the
# reference's recording of each game replays on every target to that hash.
# All programs read the same art pack, as a phone reads the one made on the build machine.
# usage: run_cross_determinism.sh ASSETS WORK_DIR GAMES REFERENCE TARGET...
# FARKLE_CROSS_JOBS games run side by side (default 4).
set -uo pipefail
assets=$1 work=$2 games=$3 reference=$4
shift 4
[ $# -gt 0 ] || { echo "usage: run_cross_determinism.sh ASSETS WORK_DIR GAMES REFERENCE TARGET..."; exit 2; }
for program in "$reference" "$@"; do
  [ -x "$program" ] || { echo "FAIL: $program is not built"; exit 1; }
done
rm -rf "$work" && mkdir -p "$work"

hash_of() { sed -n 's/.*"state_hash":"\([0-9a-f]*\)".*/\1/p' "$1"; }
# reference_game SEED: "SEED HASH", the game recorded in reference/SEED/game.scn.
reference_game() {
  local dir="$work/reference/$1"
  mkdir -p "$dir"
  "$reference" --headless --assets "$assets" --store "$dir/store.json" --seed "$1" --autoplay 1 \
    --record "$dir/game.scn" >"$dir/game.json" 2>"$dir/game.log"
  local hash
  hash=$(hash_of "$dir/game.json")
  echo "$1 ${hash:-none}"
}
# target_game NAME PROGRAM SEED: "SEED HASH REPLAY_STATUS".
target_game() {
  local dir="$work/$1/$3"
  mkdir -p "$dir"
  "$2" --headless --assets "$assets" --store "$dir/store.json" --seed "$3" --autoplay 1 >"$dir/game.json" 2>"$dir/game.log"
  "$2" --headless --assets "$assets" --script "$work/reference/$3/game.scn" >/dev/null 2>"$dir/replay.log"
  local replay=$? hash
  hash=$(hash_of "$dir/game.json")
  echo "$3 ${hash:-none} $replay"
}
export -f hash_of reference_game target_game
export work assets reference
jobs=${FARKLE_CROSS_JOBS:-4}

seq 1 "$games" | xargs -P "$jobs" -I{} bash -c 'reference_game {}' | sort -k1,1 >"$work/reference.txt"
if grep -q ' none$' "$work/reference.txt"; then
  echo "FAIL: the reference gave no hash for seeds: $(awk '$2 == "none" { printf "%s ", $1 }' "$work/reference.txt")"
  exit 1
fi

status=0
for program in "$@"; do
  # build/arm64/farkle -> arm64
  name=$(basename "$(dirname "$program")")
  export name program
  seq 1 "$games" | xargs -P "$jobs" -I{} bash -c 'target_game "$name" "$program" {}' | sort -k1,1 >"$work/$name.txt"
  failures=$(join "$work/reference.txt" "$work/$name.txt" |
    awk '$2 != $3 || $4 != 0 { print "seed " $1 ": x86-64 " $2 ", '"$name"' " $3 ", replay status " $4 }')
  played=$(join "$work/reference.txt" "$work/$name.txt" | wc -l)
  if [ -n "$failures" ] || [ "$played" -ne "$games" ]; then
    echo "FAIL: $name differs from x86-64 ($played of $games games compared):"
    echo "$failures" | head -n 20
    status=1
  else
    distinct=$(cut -d' ' -f2 "$work/$name.txt" | sort -u | wc -l)
    echo "PASS: $name: $games seeded games end in the x86-64 hashes, and x86-64's recordings replay to them ($distinct distinct hashes)"
  fi
done
exit $status
