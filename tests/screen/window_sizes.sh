#!/usr/bin/env bash
# Runs window_tests against a private X server large enough for the biggest window it asks for.
#   window_sizes.sh WINDOW_TESTS_PROGRAM
# The server takes the first free display number itself (-displayfd): two test runs on one
# machine never race for the same number.
set -uo pipefail
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "SKIP: xdotool not installed"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/arena-window.XXXXXX")
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 3300x2500x24 -nolisten tcp -noreset >/dev/null 2>"$work/xvfb.txt" &
xvfb_pid=$!
exec 3>&-
# Generous limits: on a loaded machine start-up can take seconds.
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start: $(tail -n3 "$work/xvfb.txt")"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 600); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

SDL_VIDEODRIVER=x11 "$1"
