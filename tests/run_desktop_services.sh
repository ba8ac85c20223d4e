#!/usr/bin/env bash
# The buttons are "X Y" pairs, split into two arguments where they are clicked.
# shellcheck disable=SC2086
# The desktop host's own dialogs and its demo video in a real window under Xvfb, reached through the
# game's own screens with real mouse and key events (xdotool): splash, home, play, the mode screen's
# video button, watch now. Each case reads its outcome from what the game logged (the video's
# rewardAdStatus, the dialog's answer), the saved store file and the exit status.
# usage: run_desktop_services.sh FARKLE ASSETS WORK_DIR admob|unity|exit|network
#   admob    the AdMob demo video watched to the end and closed early
#   unity    the Unity Ads video that ignores the back key
#   exit     the exit question's two answers
#   network  the network message's two ways to close
# (parts, so that CTest runs them side by side)
set -uo pipefail
farkle=$1 assets=$2 work=$3 part=$4
case "$part" in
  admob | unity | exit | network) ;;
  *) echo "usage: run_desktop_services.sh FARKLE ASSETS WORK_DIR admob|unity|exit|network"; exit 2 ;;
esac
# shellcheck source=tests/desktop_window.sh
source "$(dirname "$0")/desktop_window.sh"
rm -rf "$work" && mkdir -p "$work"

# The dialogs' and the video's buttons in window pixels: the window is 1136x640, one pixel a design
# point, y from the top; the panels sit in the middle of the view (568, 320 in design points).
yes_button="448 400" no_button="688 400" ok_button="568 400" close_button="568 445"
# The game's own buttons, design points (x, 640 - y): home's play, the mode screen's video button,
# the offer panel's watch-now button.
play_button="554 487" video_button="192 574" watch_now_button="560 395"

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
  : >"$log"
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


# click_until TEXT SECONDS BUTTON...: clicks the buttons in turn, a little apart, until the log has
# the text. The screens lock their touches for a while after they open; clicking on until the game
# answers needs no guess of how long the splash, the home screen's lock and the fades take.
click_until() {
  local text=$1 limit=$2
  shift 2
  local end=$((SECONDS + limit))
  while [ $SECONDS -lt $end ]; do
    grep -qF -- "$text" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    for button in "$@"; do
      click_at $button
      sleep 0.4
    done
  done
  grep -qF -- "$text" "$log"
}

# back_until TEXT SECONDS: the back key, again and again, until the log has the text.
back_until() {
  local end=$((SECONDS + $2))
  while [ $SECONDS -lt $end ]; do
    grep -qF -- "$1" "$log" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    escape_key
    sleep 0.5
  done
  grep -qF -- "$1" "$log"
}

# to_video: from launch to the demo video, the way a player goes: play on the home screen, the mode
# screen's video button, watch now on the offer panel.
to_video() {
  click_until "host: isConnected" 60 "$play_button" "$video_button" || { fail "the video button did not answer"; return 1; }
  click_until "$1" 20 "$watch_now_button" || { fail "no video"; return 1; }
}

# saved KEY: the value the game saved under KEY in this case's store file.
saved() {
  sed -n "s/.*\"$1\":\"\([^\"]*\)\".*/\1/p" "$work/$case.store"
}

# quit: the program is asked to close as a window manager asks (SDL's quit event).
quit() {
  kill -TERM "$pid" 2>/dev/null
  finish
}

expect_log() { grep -qF -- "$1" "$log" || fail "the log lacks \"$1\""; }
refute_log() { ! grep -qF -- "$1" "$log" || fail "the log has \"$1\""; }

if [ "$part" = admob ]; then
# 1. An AdMob video watched to the end: status 1, and the 100 chips are saved.
store_text=
start admob_watched
to_video "demo ads: admob.show rewarded" && {
  wait_for "rewardAdStatus" 20 || fail "no outcome"
}
quit || fail "exit status $?"
expect_log "demo ads: admob.available rewarded -> yes"
expect_log "demo ads: the AdMob video was watched to the end"
expect_log "video offer: the video this screen asked for ended with rewardAdStatus 1"
[ "$(saved Chips_Total)" = 200 ] || fail "saved chips: $(saved Chips_Total), not 200"
[ "$(saved avalableNoOfChanceToViewVideo)" = 6 ] || fail "saved chances: $(saved avalableNoOfChanceToViewVideo), not 6"

# 2. An AdMob video closed early with its close button: status 2, no chips.
start admob_closed
to_video "demo ads: admob.show rewarded" && {
  sleep 1
  click_at $close_button
  wait_for "rewardAdStatus" 10 || fail "no outcome"
}
quit || fail "exit status $?"
expect_log "demo ads: the AdMob video was closed after"
expect_log "video offer: the video this screen asked for ended with rewardAdStatus 2"
refute_log "watched to the end"
[ "$(saved Chips_Total)" = 100 ] || fail "saved chips: $(saved Chips_Total), not 100"
fi

if [ "$part" = unity ]; then
# 3. A Unity Ads video (the saved reward order names only Unity Ads) cannot be skipped: the back
#    key is ignored and the video runs to its reward.
store_text='{"rewardAdSequence_counter":"1","rewardAdSequence_1":"UNITY"}'
start unity_watched
to_video "demo ads: unity.show rewardedVideo" && {
  sleep 1
  escape_key
  wait_for "rewardAdStatus" 10 || fail "no outcome"
}
quit || fail "exit status $?"
expect_log "demo ads: unity.ready rewardedVideo -> yes"
expect_log "demo ads: the Unity Ads video was watched to the end"
expect_log "video offer: the video this screen asked for ended with rewardAdStatus 1"
[ "$(saved Chips_Total)" = 200 ] || fail "saved chips: $(saved Chips_Total), not 200"
store_text=
fi

if [ "$part" = exit ]; then
# 4. The back key on the home screen asks the exit question; "Yes" ends the program with status 0.
start exit_yes
back_until "host: showExitPop" 30 || fail "no exit question"
sleep 0.5
click_at $yes_button
finish || fail "exit status $?"
expect_log "host: exit question answered Yes"
expect_log "desktop: closing at the player's request"
refute_log "host: showExitPop ->"  # it returns nothing, so nothing is logged as its answer

# 5. "No" closes the question and the game plays on until --quit-after.
start exit_no --quit-after 12
back_until "host: showExitPop" 30 || fail "no exit question"
sleep 0.5
click_at $no_button
finish || fail "exit status $?"
expect_log "host: exit question answered No"
expect_log "desktop: closing after"
fi

if [ "$part" = network ]; then
# 6. Offline, the mode screen's video button shows the network message and no offer; the back key
#    closes the message like its OK button.
start network_back --offline
click_until "host: showNetworkErrorMessage" 60 "$play_button" "$video_button" || fail "no network message"
sleep 0.5
escape_key
wait_for "host: network message closed" 5 || fail "the message stayed"
quit || fail "exit status $?"
refute_log "demo ads: admob.show"
expect_log "host: isConnected -> false"
refute_log "host: showNetworkErrorMessage ->"

start network_ok --offline
click_until "host: showNetworkErrorMessage" 60 "$play_button" "$video_button" || fail "no network message"
sleep 0.5
click_at $ok_button
wait_for "host: network message closed" 5 || fail "the message stayed"
quit || fail "exit status $?"
fi

[ "$failures" -eq 0 ] || { echo "$failures desktop case(s) failed"; exit 1; }
echo "PASS ($part): the demo video's outcomes and the host dialogs reached the game through its screens"
