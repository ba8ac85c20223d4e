#!/usr/bin/env bash
# Plays one screenshot scenario at one device size, then compares the picture with its reference.
#   run_screenshot.sh FARKLE IMAGE_DIFF SCRIPT SIZE ASSETS WORKDIR [--write]
# With --write the reference under tests/screenshots/reference is (re)written instead; look at the
# picture first.
set -euo pipefail
farkle=$1 diff=$2 script=$3 size=$4 assets=$5 work=$6 mode=${7:-}
name=$(basename "$script" .scn)
mkdir -p "$work"
store="$work/$name-$size.store"
shot="$work/$name-$size.png"
rm -f "$store" "$store".* "$shot"
prepared=$(sed -n 's/^#! store: //p' "$script" | head -n 1)
if [ -n "$prepared" ]; then cp "$(dirname "$script")/../data/$prepared" "$store"; fi
"$farkle" --headless --store "$store" --assets "$assets" --seed 1 --size "$size" --script "$script" --screenshot "$shot"
exec "$diff" "$shot" "$(dirname "$script")/reference/$name-$size.png" $mode
