#!/usr/bin/env bash
# Kills the real program with SIGKILL at random moments while the bot plays through every screen,
# KILLS times in all, on LANES stores side by side. The program journals every store flush
# (--flush-journal: "intent N ..." before flush N, "done N ..." after it). After each kill:
#   - no store was set aside (no STORE.corrupt-*);
#   - the file holds the balances of the last completed flush, or of the flush the kill interrupted
#     (an "intent" after the last "done"): never an older state, never any other;
#   - the program starts again on it without complaint and has loaded exactly those balances.
# The next run of the lane plays on from that store. Prints how many kills fell inside a flush.
# usage: run_kill_test.sh FARKLE ASSETS WORKDIR KILLS [LANES]
set -euo pipefail
farkle=$1 assets=$2 work=$3 kills=$4 lanes=${5:-4}
mkdir -p "$work"

# The saved value of KEY in the store file, "-" when it has none.
saved() { local v; v=$(sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p" "$2"); echo "${v:--}"; }
state_of() { echo "$(saved Chips_Total "$1") $(saved Power_Total "$1") $(saved avalableNoOfChanceToViewVideo "$1")"; }

lane() {
  local id=$1 count=$2
  local dir="$work/lane-$id"
  rm -rf "$dir" && mkdir -p "$dir"
  local store="$dir/store.json" journal="$dir/flushes.log" report="$dir/report"
  printf '{"isGameLaunchFirstTime":"true","Fist_time_User":"true","isMusicOn":"true","isSoundOn":"true","Power_Total":"3","Chips_Total":"500","avalableNoOfChanceToViewVideo":"7","avalableNoOfChanceToViewVideoForSpin":"7","isSpinEnable":"true"}' >"$store"
  local inside=0 flushes=0 i
  for ((i = 1; i <= count; i++)); do
    local before; before=$(state_of "$store")
    # Emptied here too: a kill may come before the program has opened it.
    : >"$journal"
    local seed=$((id * 100000 + i)) mode=$((2 + i % 2)) level=$((1 + i % 4)) row=$((1 + i % 7))
    "$farkle" --headless --store "$store" --assets "$assets" --seed "$seed" --flush-journal "$journal" \
      --autoplay 1000000 --autoplay-mode "$mode" --autoplay-level "$level" --autoplay-row "$row" \
      >/dev/null 2>"$dir/run.log" &
    local pid=$!
    sleep "0.$(printf '%03d' $((20 + RANDOM % 700)))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true

    if compgen -G "$store.corrupt-*" >/dev/null; then
      echo "lane $id kill $i: the store was set aside" >&2
      return 1
    fi
    local file; file=$(state_of "$store")
    # Whole lines only: a torn last line is the record being written when the kill came.
    local done_state intent_state
    done_state=$(grep -a '^done [0-9]* .* .* .*$' "$journal" | tail -n 1 | cut -d' ' -f3- || true)
    intent_state=$(tail -n 1 "$journal" | grep -a '^intent [0-9]* .* .* .*$' | cut -d' ' -f3- || true)
    local last=${done_state:-$before}
    flushes=$((flushes + $(grep -ac '^done ' "$journal" || true)))
    if [ -n "$intent_state" ]; then inside=$((inside + 1)); fi
    if [ "$file" != "$last" ] && [ "$file" != "$intent_state" ]; then
      echo "lane $id kill $i: the store holds '$file'; the last completed flush was '$last'" \
        "(interrupted: '${intent_state:-none}')" >&2
      tail -n 3 "$journal" >&2
      return 1
    fi

    # The program loads it as it is: the balances (launch may refill the video chances of a reward
    # timer that has ended, so those are checked in the file only).
    local chips powers
    read -r chips powers _ <<<"$file"
    {
      echo "wait 0.1"
      [ "$chips" = "-" ] || echo "expect globals.Chips_Total == $chips"
      [ "$powers" = "-" ] || echo "expect globals.Power_Total == $powers"
    } >"$dir/check.scn"
    if ! "$farkle" --headless --store "$store" --assets "$assets" --script "$dir/check.scn" >"$dir/check.out" 2>"$dir/check.log"; then
      echo "lane $id kill $i: the program did not load the store as saved" >&2
      cat "$dir/check.out" >&2
      return 1
    fi
    if grep -q "unreadable" "$dir/check.log" || compgen -G "$store.corrupt-*" >/dev/null; then
      echo "lane $id kill $i: the program found the store unreadable" >&2
      return 1
    fi
  done
  echo "$count $inside $flushes" >"$report"
}

per_lane=$(((kills + lanes - 1) / lanes))
pids=()
for ((l = 1; l <= lanes; l++)); do
  lane "$l" "$per_lane" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || exit 1

total=0 inside=0 flushes=0
for ((l = 1; l <= lanes; l++)); do
  read -r k i f <"$work/lane-$l/report"
  total=$((total + k)) inside=$((inside + i)) flushes=$((flushes + f))
done
echo "$total kills, $inside of them inside a flush; $flushes flushes completed before the kills; every store loaded as last saved"
[ "$total" -ge "$kills" ]
