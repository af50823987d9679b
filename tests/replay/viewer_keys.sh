#!/usr/bin/env bash
# The replay viewer in a real X window, driven by key events as a person would: each key's
# effect is read from the window's title (where the viewer tells game, turn, pause, speed
# and overlay), and an F12 screenshot with an overlay equals the same frame written
# headless with --frames.
# Usage: viewer_keys.sh BUILD_DIR RECORDED_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
recorded=$(cd "$2" && pwd)
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done
work=$(mktemp -d /tmp/arena-viewer.XXXXXX)
viewer_pid="" xvfb_pid=""
cleanup() {
  [ -n "$viewer_pid" ] && kill "$viewer_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- viewer stderr:"; cat "$work/err.txt" 2>/dev/null; exit 1; }

# A private X server (see tests/show/xvfb_series.sh for why -noreset).
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>"$work/xvfb.txt" &
xvfb_pid=$!
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(tail -n3 "$work/xvfb.txt")"
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 600); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

cd "$work"
SDL_VIDEODRIVER=x11 ARENA_DISPLAY=window "$build/arena-replay" "$recorded/series.arp" --game 3 --turn 100 \
  >out.txt 2>err.txt </dev/null &
viewer_pid=$!

wid=""
for _ in $(seq 600); do
  wid=$(xdotool search --name '^arena-replay' 2>/dev/null | head -n1)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || fail "no window named arena-replay"
xdotool windowfocus "$wid" 2>/dev/null

title() { xdotool getwindowname "$wid" 2>/dev/null; }
# Waits for the title the viewer shows once it has handled the keys (polled: the title is
# the event; 60 s is only a bound for a machine under load).
expect() {
  local want=$1
  for _ in $(seq 600); do [ "$(title)" = "$want" ] && return 0; sleep 0.1; done
  fail "title \"$(title)\", expected \"$want\""
}
key() { xdotool key --window "$wid" --clearmodifiers "$@" 2>/dev/null; }

expect "arena-replay: game 3 turn 100/500, paused, 100 ms"
# key(s) | title afterwards
while IFS='|' read -r keys want; do
  # shellcheck disable=SC2086
  key $keys
  expect "arena-replay: $want"
done <<'CASES'
Right|game 3 turn 101/500, paused, 100 ms
Left Left|game 3 turn 99/500, paused, 100 ms
End|game 3 turn 500/500, paused, 100 ms
Right|game 4 turn 0/500, paused, 100 ms
Left|game 3 turn 500/500, paused, 100 ms
Home|game 3 turn 0/500, paused, 100 ms
Next|game 4 turn 0/500, paused, 100 ms
Prior Prior|game 2 turn 0/500, paused, 100 ms
Up|game 2 turn 0/500, paused, 50 ms
Down Down Down|game 2 turn 0/500, paused, 400 ms
Up Up Up Up Up Up|game 2 turn 0/500, paused, 0 ms
2|game 2 turn 0/500, paused, 0 ms, seat 2
End|game 2 turn 500/500, paused, 0 ms, seat 2
CASES

# F12 with the overlay up: the same picture as --frames with --overlay.
key F12
for _ in $(seq 600); do ls arena-*.png >/dev/null 2>&1 && break; sleep 0.1; done
shot=$(ls arena-*.png 2>/dev/null | head -n1)
[ -n "$shot" ] || fail "F12 saved no screenshot"
mkdir frames
ARENA_DISPLAY=headless "$build/arena-replay" "$recorded/series.arp" --frames 2:500 --overlay 2 --out frames ||
  fail "--frames with --overlay: status $?"
cmp -s "$shot" frames/game-02-turn-500.png || fail "the F12 screenshot differs from the frame written headless"
ARENA_DISPLAY=headless "$build/arena-replay" "$recorded/series.arp" --frames 2:500 --out frames || fail "--frames: status $?"
cmp -s "$shot" frames/game-02-turn-500.png && fail "the overlay shows nothing"

# The overlay off again, the slowest speed, then play: from game 2's end the series runs
# into game 3 (at 800 ms a turn it stays there long enough to be seen).
key 2 Down Down Down Down Down Down Down
expect "arena-replay: game 2 turn 500/500, paused, 800 ms"
key space
playing='arena-replay: game 3 turn [1-9][0-9]*/500, playing, 800 ms'
for _ in $(seq 600); do
  [[ "$(title)" =~ ^$playing$ ]] && break
  sleep 0.1
done
[[ "$(title)" =~ ^$playing$ ]] || fail "not playing on: $(title)"
key space
for _ in $(seq 600); do case "$(title)" in *paused*) break ;; esac; sleep 0.1; done
case "$(title)" in *paused*) ;; *) fail "space did not pause: $(title)" ;; esac

key q
for _ in $(seq 600); do kill -0 "$viewer_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$viewer_pid" 2>/dev/null && fail "Q did not end the viewer"
wait "$viewer_pid"; status=$?; viewer_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
echo "viewer: keys, overlay, F12 and playing as expected"
