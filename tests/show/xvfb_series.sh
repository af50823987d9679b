#!/usr/bin/env bash
# A whole series in a real X window, driven only by keys as an operator would:
# "0" held down for speed (any key also cuts the show's pauses short), "Q" in game 5,
# screenshots of the window during a game and of the results, then the log is checked.
# Usage: xvfb_series.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done

work=$(mktemp -d /tmp/arena-xvfb.XXXXXX)
arena_pid="" xvfb_pid="" holder_pid=""
cleanup() {
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
  [ -n "$arena_pid" ] && kill "$arena_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- arena stderr:"; cat "$work/err.txt" 2>/dev/null; exit 1; }

ln -s "$build/game/pcx" "$work/pcx"
ln -s "$build/game/music" "$work/music"
mkdir "$work/shots"

# A private X server on the first free display number. By default an X server resets
# itself whenever its last client disconnects, and drops a client that connects during the
# reset: the readiness probe below is such a last client, and arena connects right after
# it. -noreset keeps the server as it is between clients.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset >/dev/null 2>"$work/xvfb.txt" &
xvfb_pid=$!
# Generous limits: on a loaded machine start-up can take seconds.
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(tail -n3 "$work/xvfb.txt")"
export DISPLAY=":$(head -n1 "$work/display")"
# The number is written once the server listens; wait until it also answers a client.
for _ in $(seq 600); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"

cd "$work"
# No sound server here: the show runs silently. Keys come from the window only. SDL is
# held to its X11 driver, so a failure to reach the server says why.
SDL_VIDEODRIVER=x11 ARENA_DISPLAY=window PULSE_SERVER=unix:/nonexistent "$build/arena" >out.txt 2>err.txt </dev/null &
arena_pid=$!

wid=""
for _ in $(seq 600); do
  wid=$(xdotool search --name '^arena$' 2>/dev/null | head -n1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no window named arena"
xdotool windowfocus "$wid" 2>/dev/null

games() { local n; n=$(grep -c '^Game ' "$work/turnex.log" 2>/dev/null); echo "${n:-0}"; }
press() { xdotool key --clearmodifiers "$1" 2>/dev/null; }
alive() { kill -0 "$arena_pid" 2>/dev/null; }

# Hold a key through the intro: any key cuts a pause of the show short.
hold() { while true; do press "$1"; sleep 0.05; done; }
release() { kill "$holder_pid" 2>/dev/null; wait "$holder_pid" 2>/dev/null; holder_pid=""; }
hold space & holder_pid=$!

# Game 1 begins when the maze prints its first dot; photograph it at the normal pace.
deadline=$((SECONDS + 600))
while alive && ! grep -q '^[.]' out.txt && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
release
sleep 5
import -window "$wid" "$work/shots/during-game.png" 2>/dev/null

# Hold "0": no pause between turns, and the title cards are cut short.
hold 0 & holder_pid=$!

# "Q" in game 5: pressed once game 4's entry is in the log, until game 5's is.
while alive && [ "$(games)" -lt 4 ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
while alive && [ "$(games)" -lt 5 ] && [ $SECONDS -lt $deadline ]; do press Q; sleep 0.05; done

# Let the series run to its end, then stop holding keys so the results are revealed at
# their own pace, and photograph the window once all four rows are up.
while alive && ! grep -q '^Final results:' "$work/turnex.log" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
release
# Reveal pauses of 9.2, 3, 2 and 2 s after the wipes; the table then stays for 30 s.
sleep 18
import -window "$wid" "$work/shots/results-window.png" 2>/dev/null

# Hold keys again through the outro pictures and the final logo.
hold space & holder_pid=$!
for _ in $(seq 1200); do alive || break; sleep 0.1; done
release
alive && fail "arena still running after the outro"
wait "$arena_pid"; status=$?; arena_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"

# The log: 74 game entries and the final block.
[ "$(games)" -eq 74 ] || fail "expected 74 game entries, found $(games)"
grep -q '^  Player 4 (Bystry Vorn): -\?[0-9]* points$' turnex.log || fail "final results missing"

# The window showed a game and the results: many colours, not a black frame.
for shot in during-game results-window; do
  [ -s "shots/$shot.png" ] || fail "no screenshot $shot"
  colours=$(convert "shots/$shot.png" -format %k info:)
  [ "$colours" -gt 8 ] || fail "$shot shows only $colours colours"
done
# Keep the pictures for a person to look at when asked.
[ -n "${ARENA_XVFB_SHOTS:-}" ] && mkdir -p "$ARENA_XVFB_SHOTS" && cp shots/*.png "$ARENA_XVFB_SHOTS"/
echo "xvfb series: 74 games, window screenshots with $(convert shots/during-game.png -format %k info:) and $(convert shots/results-window.png -format %k info:) colours"
echo "1 passed, 0 failed"
