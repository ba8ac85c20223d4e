#!/usr/bin/env bash
# A session played in the real desktop window under Xvfb with real clicks and keys (xdotool) and
# recorded with --record: the splash, the home screen, the mode screen, the chip shop's rewarded
# video (the demo video watched to the end), the table, a drag and the back key. The recording is
# then replayed headless and must reach the state hash the window ended with.
# usage: run_desktop_replay.sh FARKLE ASSETS WORK_DIR
set -uo pipefail
farkle=$1 assets=$2 work=$3
# shellcheck source=tests/desktop_window.sh
source "$(dirname "$0")/../desktop_window.sh"
rm -rf "$work" && mkdir -p "$work"
log="$work/window.log" recording="$work/session.scn"

fail() {
  echo "FAIL: $1"
  tail -n 30 "$log"
  [ -f "$recording" ] && tail -n 20 "$recording"
  exit 1
}

wait_for() {
  for _ in $(seq $((${2:-30} * 10))); do
    grep -qF -- "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || { grep -qF -- "$1" "$log"; return; }
    sleep 0.1
  done
  return 1
}

# click X Y [PAUSE]: a click, then time for the screen to answer.
click() { click_at "$1" "$2"; sleep "${3:-1.5}"; }
back_key() { escape_key; sleep 1.5; }
drag() {
  local wid
  wid=$(window)
  xdotool mousemove --window "$wid" "$1" "$2" mousedown 1
  for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$wid" $(($1 + ($3 - $1) * step / 6)) $(($2 + ($4 - $2) * step / 6))
    sleep 0.05
  done
  xdotool mouseup 1
  sleep 1
}

# No --seed: the window picks one and writes it into the recording. The store starts fresh.
# A recording never uses the network: the configuration request fails at the next frame.
"$farkle" --assets "$assets" --store "$work/store.json" \
  --record "$recording" --quit-after 40 >"$log" 2>&1 &
pid=$!
wait_for "desktop: first frame" 30 || fail "no first frame"
# The splash (3.1 s), then the home screen's 5.5 s lock.
sleep 10
click 554 487 3          # home: play (the mode screen then takes no touch for a second)
click 330 37             # mode: the chips button opens the chip shop
click 925 185 1          # shop: watch a video for chips
click 560 395 0          # the offer: watch now; the demo video plays for 5 s
wait_for "demo ads: the AdMob video was watched to the end" 20 || fail "the demo video did not end"
sleep 1.5
click 848 124            # the reward popup's close button
click 1047 86            # the shop's close button
click 195 170 3          # mode: PRACTISE opens the table
drag 300 300 700 320     # a drag over the felt
back_key                 # the table's back key
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "the window exited with $status"
grep -q "desktop: recorded to" "$log" || fail "the window did not finish its recording"
window_hash=$(sed -n 's/.*desktop: recorded to .* (state hash \([0-9a-f]*\)).*/\1/p' "$log")

for line in '#! args: --seed ' '#! store-json: {}' 'ads auto off' 'ads admob reward' 'ads admob diddismiss' \
  'touch move ' 'back' "expect state_hash == \"$window_hash\""; do
  grep -qF -- "$line" "$recording" || fail "the recording lacks \"$line\""
done
grep -qE '^tap [0-9.]+ [0-9.]+$' "$recording" || fail "the recording has no tap"

# The replay: nothing but the recording (its header gives the seed, size, clock and store).
"$farkle" --headless --assets "$assets" --script "$recording" >"$work/replay.out" 2>"$work/replay.err"
status=$?
[ "$status" -eq 0 ] || { cat "$work/replay.err"; fail "the headless replay did not reach the window's state (exit $status)"; }
echo "PASS: the window's session replayed headless to state hash $window_hash"
