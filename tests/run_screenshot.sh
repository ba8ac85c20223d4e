#!/usr/bin/env bash
# Plays one screenshot scenario at one device size, then compares the picture with its reference.
#   run_screenshot.sh FARKLE IMAGE_DIFF SCRIPT SIZE ASSETS WORKDIR [--write | --every-frame]
# With --write the reference under tests/screenshots/reference is (re)written instead; look at the
# picture first. The way to the captured moment draws no pixels (the headless host's default); with
# --every-frame the scenario is played a second time drawing every frame, as a window would, and the
# two pictures must be the same in every pixel.
set -euo pipefail
farkle=$1 diff=$2 script=$3 size=$4 assets=$5 work=$6 mode=${7:-}
name=$(basename "$script" .scn)
mkdir -p "$work"
prepared=$(sed -n 's/^#! store: //p' "$script" | head -n 1)

# The GL driver (llvmpipe) draws on the program's own thread: the pictures are the same to the byte,
# and LeakSanitizer has no driver threads to stop at exit (its tracer crashed doing so, for some
# scenarios on a loaded two-core machine every time).
export LP_NUM_THREADS=0

# play SHOT [OPTION...]: the scenario on a fresh store, its last frame written to SHOT. LeakSanitizer's
# own tracer still crashes at exit now and then, in one run in some hundreds ("LeakSanitizer has
# encountered a fatal error": no leak found, no check made); such a run is played once more. A leak
# report ("detected memory leaks") fails at once.
play() {
  local shot=$1
  shift
  local store="${shot%.png}.store" log="${shot%.png}.log" status
  for attempt in 1 2; do
    rm -f "$store" "$store".* "$shot"
    if [ -n "$prepared" ]; then cp "$(dirname "$script")/../data/$prepared" "$store"; fi
    status=0
    "$farkle" --headless --store "$store" --assets "$assets" --seed 1 --size "$size" --script "$script" \
      --screenshot "$shot" "$@" 2>"$log" || status=$?
    cat "$log" >&2
    if [ "$status" -ne 0 ] && [ "$attempt" = 1 ] && grep -q 'LeakSanitizer has encountered a fatal error' "$log"; then
      echo "run_screenshot.sh: the leak checker itself crashed at exit; playing the scenario again" >&2
      continue
    fi
    return "$status"
  done
}

shot="$work/$name-$size.png"
if [ "$mode" = --every-frame ]; then
  play "$shot"
  play "$work/$name-$size-every-frame.png" --draw-every-frame
  exec "$diff" "$shot" "$work/$name-$size-every-frame.png" --same
fi
play "$shot"
exec "$diff" "$shot" "$(dirname "$script")/reference/$name-$size.png" $mode
