#!/usr/bin/env bash
# The bot plays from the splash through every staked mode and level at several stakes, one game each,
# on one store that carries the balance from run to run. Every run must play its game without getting
# stuck, with no ledger error inside the run (each stake taken once, each win paid once, each spin
# prize and power pack counted once), and the balance saved at its end must be the one before it
# less the stake plus the win, with what the run's spins, videos and packs brought and cost.
set -euo pipefail
farkle=$1 assets=$2 work=$3
mkdir -p "$work"
store="$work/ledger.store"
rm -f "$store" "$store".*
printf '{"isGameLaunchFirstTime":"true","Fist_time_User":"true","isMusicOn":"true","isSoundOn":"true","Power_Total":"10","Chips_Total":"1000000","avalableNoOfChanceToViewVideo":"7","avalableNoOfChanceToViewVideoForSpin":"7","isSpinEnable":"true"}' >"$store"
number() { sed -n "s/.*\"$1\":\([-0-9]*\).*/\1/p" "$2"; }
balance=1000000
seed=11
for mode in 2 3; do
  for level in 1 2 3 4; do
    for row in 1 6 16; do
      seed=$((seed + 1))
      summary="$work/summary-$mode-$level-$row.json"
      "$farkle" --headless --store "$store" --assets "$assets" --seed "$seed" --autoplay 1 \
        --autoplay-mode "$mode" --autoplay-level "$level" --autoplay-row "$row" >"$summary" 2>"$work/log.txt"
      echo "mode $mode level $level row $row: $(cat "$summary")"
      grep -q '"games":1,' "$summary" || { echo "the game was not played" >&2; exit 1; }
      grep -q '"stuck":0' "$summary" || { echo "the bot got stuck" >&2; exit 1; }
      grep -q '"stopped":null' "$summary" || { echo "the bot stopped early" >&2; exit 1; }
      grep -q '"ledger_errors":0' "$summary" || { echo "the saved chips went wrong during the game" >&2; exit 1; }
      staked=$(number chips_staked "$summary") won=$(number chips_won "$summary") saved=$(number saved_chips "$summary")
      videos=$(number chips_from_videos "$summary") spins=$(number chips_from_spins "$summary")
      packs=$(number chips_spent_on_packs "$summary")
      [ "$staked" -gt 0 ] || { echo "no stake was taken" >&2; exit 1; }
      expected=$((balance - staked + won + videos + spins - packs))
      [ "$saved" -eq "$expected" ] || { echo "saved $saved chips, expected $expected" >&2; exit 1; }
      balance=$saved
    done
  done
done
