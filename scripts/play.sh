#!/usr/bin/env bash
# Builds the game in the release configuration (the program and its art: the "play" build preset;
# the benchmarks too with `cmake --build --preset release`) and opens it in a window. Extra arguments
# go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset play
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set). Run it under Xvfb:  xvfb-run -a -s '-screen 0 1280x800x24' scripts/play.sh"
  echo "or headless:  build/release/farkle --headless --autoplay 10 --seed 7"
  exit 1
fi
exec build/release/farkle "$@"
