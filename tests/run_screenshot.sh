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

# LeakSanitizer (GCC 12's) crashes at exit ("Tracer caught signal 11", "LeakSanitizer has encountered
# a fatal error": no check made) while it reads the dynamic thread-local storage of threads that have
# exited: the GL driver's and the image decoding workers, which ran the codec libraries. These runs
# check leaks without scanning thread-local storage, which can only report more, never less; the
# suppressions name the two library blocks that only it holds. The driver draws on the program's own
# thread as well: the same pictures to the byte, and no driver threads at exit.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}use_tls=0:suppressions=$(cd "$(dirname "$0")" && pwd)/lsan_gl.supp"
export LP_NUM_THREADS=0

# play SHOT [OPTION...]: the scenario on a fresh store, its last frame written to SHOT.
play() {
  local shot=$1
  shift
  local store="${shot%.png}.store"
  rm -f "$store" "$store".* "$shot"
  if [ -n "$prepared" ]; then cp "$(dirname "$script")/../data/$prepared" "$store"; fi
  "$farkle" --headless --store "$store" --assets "$assets" --seed 1 --size "$size" --script "$script" \
    --screenshot "$shot" "$@"
}

shot="$work/$name-$size.png"
if [ "$mode" = --every-frame ]; then
  play "$shot"
  play "$work/$name-$size-every-frame.png" --draw-every-frame
  exec "$diff" "$shot" "$work/$name-$size-every-frame.png" --same
fi
play "$shot"
exec "$diff" "$shot" "$(dirname "$script")/reference/$name-$size.png" $mode
