#!/usr/bin/env bash
# The desktop host's own dialogs and its demo video in a real window under Xvfb, driven by real
# mouse and key events (xdotool). Each case reads its outcome from what the game logged: the
# rewardAdStatus the mediator left, the dialog's answer, the exit status.
# usage: run_desktop_services.sh FARKLE ASSETS WORK_DIR
set -uo pipefail
farkle=$1 assets=$2 work=$3
if [ -z "${FARKLE_UNDER_XVFB:-}" ]; then
  exec env FARKLE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
command -v xdotool >/dev/null || { echo "FAIL: xdotool is missing (scripts/install-deps.sh installs it)"; exit 1; }
export SDL_AUDIODRIVER=dummy
# SDL's system libraries (D-Bus, the GL driver) keep allocations until exit; the headless tests
# check the game's own code for leaks.
export ASAN_OPTIONS=detect_leaks=0
rm -rf "$work" && mkdir -p "$work"

# The dialogs' and the video's buttons in window pixels: the window is 1136x640, one pixel a design
# point, y from the top; the panels sit in the middle of the view (568, 320 in design points).
yes_button="448 400" no_button="688 400" ok_button="568 400" close_button="568 445"

failures=0
pid=
log=
fail() {
  echo "FAIL [$case]: $1"
  tail -n 30 "$log"
  failures=$((failures + 1))
}

# start CASE ARGS...: the program on a fresh store (or on the store file $store_text when set).
start() {
  case=$1
  shift
  log="$work/$case.log"
  local store="$work/$case.store"
  [ -n "${store_text:-}" ] && printf '%s' "$store_text" >"$store"
  # Nothing leaves the machine: the configuration server is a closed loopback port.
  "$farkle" --assets "$assets" --store "$store" --config-url https://127.0.0.1:1 "$@" >"$log" 2>&1 &
  pid=$!
}

# wait_for TEXT [SECONDS]: until the log has the text (a fixed string).
wait_for() {
  local limit=${2:-30}
  for _ in $(seq $((limit * 10))); do
    grep -qF -- "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || { grep -qF -- "$1" "$log"; return; }
    sleep 0.1
  done
  return 1
}

# finish: the exit status of the program (it ends by itself or through --quit-after).
finish() {
  local status
  wait "$pid"
  status=$?
  pid=
  return $status
}

click() {
  local wid
  wid=$(xdotool search --sync --onlyvisible --name '^Farkle$' | head -n 1)
  # shellcheck disable=SC2086
  xdotool mousemove --window "$wid" $1 click 1
}

press_escape() {
  local wid
  wid=$(xdotool search --sync --onlyvisible --name '^Farkle$' | head -n 1)
  xdotool mousemove --window "$wid" 5 5 windowfocus --sync "$wid" key Escape
}

expect_log() { grep -qF -- "$1" "$log" || fail "the log lacks \"$1\""; }
refute_log() { ! grep -qF -- "$1" "$log" || fail "the log has \"$1\""; }

# 1. An AdMob video watched to the end earns the reward.
store_text=
start admob_watched --test-request video --quit-after 10
wait_for "test request: rewardAdStatus" 20 || fail "no outcome"
finish || fail "exit status $?"
expect_log "demo ads: admob.available rewarded -> yes"
expect_log "demo ads: admob.show rewarded"
expect_log "demo ads: the AdMob video was watched to the end"
expect_log "test request: rewardAdStatus 1"

# 2. An AdMob video closed early with its close button earns nothing.
start admob_closed --test-request video --quit-after 6
wait_for "demo ads: admob.show rewarded" 20 || fail "no video"
sleep 1
click "$close_button"
wait_for "test request: rewardAdStatus" 10 || fail "no outcome"
finish || fail "exit status $?"
expect_log "demo ads: the AdMob video was closed after"
expect_log "test request: rewardAdStatus 2"
refute_log "watched to the end"

# 3. A Unity Ads video (the saved reward order names only Unity Ads) cannot be skipped: the back
#    key is ignored and the video runs to its reward.
store_text='{"rewardAdSequence_counter":"1","rewardAdSequence_1":"UNITY"}'
start unity_watched --test-request video --quit-after 10
wait_for "demo ads: unity.show rewardedVideo" 20 || fail "no video"
sleep 1
press_escape
wait_for "test request: rewardAdStatus" 10 || fail "no outcome"
finish || fail "exit status $?"
expect_log "demo ads: unity.ready rewardedVideo -> yes"
expect_log "demo ads: the Unity Ads video was watched to the end"
expect_log "test request: rewardAdStatus 1"
store_text=

# 4. "Yes" to the exit question ends the program with status 0, long before --quit-after.
start exit_yes --test-request exit-dialog --quit-after 60
wait_for "host: showExitPop" 20 || fail "no exit question"
sleep 0.5
click "$yes_button"
finish || fail "exit status $?"
expect_log "host: exit question answered Yes"
expect_log "desktop: closing at the player's request"
refute_log "closing after"

# 5. "No" closes the question and the game plays on until --quit-after.
start exit_no --test-request exit-dialog --quit-after 4
wait_for "host: showExitPop" 20 || fail "no exit question"
sleep 0.5
click "$no_button"
finish || fail "exit status $?"
expect_log "host: exit question answered No"
expect_log "desktop: closing after"

# 6. Offline, the network message is shown; the back key closes it like its OK button.
start network_back --offline --test-request network-message --quit-after 4
wait_for "host: showNetworkErrorMessage" 20 || fail "no network message"
sleep 0.5
press_escape
finish || fail "exit status $?"
expect_log "host: network message closed"

start network_ok --offline --test-request network-message --quit-after 4
wait_for "host: showNetworkErrorMessage" 20 || fail "no network message"
sleep 0.5
click "$ok_button"
finish || fail "exit status $?"
expect_log "host: network message closed"

[ "$failures" -eq 0 ] || { echo "$failures desktop case(s) failed"; exit 1; }
echo "PASS: the demo video's outcomes and the host dialogs reached the game"
