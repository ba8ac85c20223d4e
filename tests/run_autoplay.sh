#!/usr/bin/env bash
# The autoplay bot plays whole games from a fresh store, checking its view against the full dump at
# every decision; the run fails when the program fails, the bot gets stuck, a game is missing from
# the summary, the view and the dump differ, a saved balance goes wrong, or any asset the game asks
# for is missing.
set -euo pipefail
farkle=$1 assets=$2 work=$3 games=$4
mkdir -p "$work"
store="$work/autoplay.store"
rm -f "$store" "$store".*
"$farkle" --headless --store "$store" --assets "$assets" --seed 7 --autoplay "$games" --autoplay-verify >"$work/summary.json" 2>"$work/log.txt"
cat "$work/summary.json"
if grep -iE "missing|cannot|unreadable" "$work/log.txt"; then
  echo "the game logged a missing or unreadable asset" >&2
  exit 1
fi
grep -q "\"games\":$games," "$work/summary.json" || { echo "not every game was played" >&2; exit 1; }
grep -q '"stuck":0' "$work/summary.json" || { echo "the bot got stuck" >&2; exit 1; }
grep -q "\"view_mismatches\":0," "$work/summary.json" || { echo "the bot's view and the dump differ" >&2; exit 1; }
grep -q "\"ledger_errors\":0," "$work/summary.json" || { echo "the saved balances went wrong" >&2; exit 1; }
