#!/usr/bin/env bash
# Headless play speed, before and after a change, in one run: each program plays GAMES whole games
# from the splash (seed 7, a fresh store in STORE_DIR, pinned to one core), ROUNDS times in turn, and
# the virtual seconds per wall second of each run are printed with the summary fields that must
# match (the same seed plays the same games). AFTER runs with --autoplay-earn off, the way BEFORE
# played (BEFORE may be a build without that option). The table's own frame cost comes beside it
# when TABLE_FRAME_BENCH is given.
# usage: autoplay_speed.sh BEFORE AFTER ASSETS GAMES STORE_DIR [ROUNDS] [CORE] [TABLE_FRAME_BENCH]
set -euo pipefail
before=$1 after=$2 assets=$3 games=$4 dir=$5 rounds=${6:-3} core=${7:-2} framebench=${8:-}
mkdir -p "$dir"
number() { sed -n "s/.*\"$1\":\([-0-9.e+]*\).*/\1/p" <<<"$2"; }
games_of() { for k in games wins farkles free_rolls banks mean_Game_Score virtual_seconds; do printf '%s=%s ' "$k" "$(number "$k" "$1")"; done; }
run() {  # NAME PROGRAM ARGS...
  local name=$1 program=$2; shift 2
  rm -f "$dir/speed.store" "$dir"/speed.store.*
  local summary; summary=$(taskset -c "$core" "$program" --headless --store "$dir/speed.store" --assets "$assets" \
    --seed 7 --autoplay "$games" "$@" 2>/dev/null)
  local virtual wall; virtual=$(number virtual_seconds "$summary") wall=$(number wall_seconds "$summary")
  printf '%-7s %8.0f virtual s in %6.3f wall s: %6.0f x real time   %s\n' "$name" "$virtual" "$wall" \
    "$(echo "$virtual / $wall" | bc -l)" "$(games_of "$summary")"
}
for ((r = 1; r <= rounds; r++)); do
  run before "$before"
  run after "$after" --autoplay-earn off
done
if [ -n "$framebench" ]; then
  TMPDIR="$dir" taskset -c "$core" "$framebench" --benchmark_filter='BM_TableFrameMidThrow' 2>/dev/null | grep BM_
fi
