# shellcheck shell=bash
# Sourced by the tests that drive the real desktop window: runs the sourcing script again under Xvfb
# unless it is there already, sets what the window needs, and gives the window helpers below.
if [ -z "${FARKLE_UNDER_XVFB:-}" ]; then
  exec env FARKLE_UNDER_XVFB=1 xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
command -v xdotool >/dev/null || { echo "FAIL: xdotool is missing (scripts/install-deps.sh installs it)"; exit 1; }
export SDL_AUDIODRIVER=dummy
# SDL's system libraries (D-Bus, the GL driver) keep allocations until exit; the headless tests
# check the game's own code for leaks.
export ASAN_OPTIONS=detect_leaks=0

# The game's window (waits for it to show).
window() { xdotool search --sync --onlyvisible --name '^Farkle$' | head -n 1; }
# click_at X Y: window pixels (the window is 1136x640, one pixel a design point, y from the top).
click_at() { xdotool mousemove --window "$(window)" "$1" "$2" click 1; }
# The back key, as Escape on a focused window.
escape_key() {
  local wid
  wid=$(window)
  xdotool mousemove --window "$wid" 5 5 windowfocus --sync "$wid" key Escape
}
