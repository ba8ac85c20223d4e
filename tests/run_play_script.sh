#!/usr/bin/env bash
# Runs the README's play command as a newcomer would, under Xvfb with the dummy audio driver, and lets
# the game close itself after a few seconds of frames. Passes when the window opened, the first frame
# was drawn and the program exited 0.
# usage: run_play_script.sh SOURCE_DIR WORK_DIR
set -uo pipefail
source_dir=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
log="$work/play.log"
SDL_AUDIODRIVER=dummy timeout 1200 xvfb-run -a -s "-screen 0 1280x800x24" \
  "$source_dir/scripts/play.sh" --quit-after 3 --store "$work/store.json" >"$log" 2>&1
status=$?
fail() {
  echo "FAIL: $1"
  tail -n 40 "$log"
  exit 1
}
[ "$status" -eq 0 ] || fail "scripts/play.sh exited with $status"
grep -q "desktop: first frame after" "$log" || fail "no first frame was drawn"
grep -q "desktop: closing after" "$log" || fail "the game did not run until --quit-after"
grep -E "desktop: closing after" "$log"
echo "PASS: the window opened, frames were drawn and the game exited 0"
