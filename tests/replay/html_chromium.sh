#!/usr/bin/env bash
# The page of --html in a real browser: headless Chromium loads it, seeks to a turn (from
# the address, then with key presses) and the canvas it shows equals the native frame of
# that turn pixel for pixel; the page fetches nothing.
# Usage: html_chromium.sh BUILD_DIR RECORDED_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
recorded=$(cd "$2" && pwd)
for tool in chromium compare; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool not installed"; exit 77; }
done
work=$(mktemp -d /tmp/arena-html.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
replay="$build/arena-replay"

"$replay" "$recorded/series.arp" --html "$work/game3.html" --game 3 || fail "--html: status $?"
grep -Eqi '(src|href)="?(https?:|//)|fetch\(|XMLHttpRequest' "$work/game3.html" && fail "the page fetches something"

# Loads the page at an address in a fresh browser profile and writes its canvas to a PNG.
shot() {
  local hash=$1 png=$2 profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  timeout 300 chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" --virtual-time-budget=60000 \
    --dump-dom "file://$work/game3.html#$hash&dump=1" >"$work/dom.html" 2>"$work/chromium.txt" ||
    fail "chromium: status $? ($(tail -n 2 "$work/chromium.txt"))"
  grep -o 'id="dump">data:image/png;base64,[A-Za-z0-9+/=]*' "$work/dom.html" | sed 's/.*base64,//' | base64 -d >"$png"
  [ -s "$png" ] || fail "the page at #$hash showed no canvas"
  status=$(grep -o '<div id="status">[^<]*' "$work/dom.html" | sed 's/.*>//')
}
same() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }

mkdir "$work/frames"
"$replay" "$recorded/series.arp" --frames 3:0,3:137,3:101,3:500 --out "$work/frames" || fail "--frames: status $?"

# address | native frame | status line
while IFS='|' read -r hash frame want; do
  shot "$hash" "$work/page.png"
  [ "$status" = "$want" ] || fail "#$hash: status \"$status\", expected \"$want\""
  same "$work/page.png" "$frame" || fail "#$hash: the canvas differs from $(basename "$frame")"
done <<CASES
game=3&turn=137|$work/frames/game-03-turn-137.png|game 3 turn 137/500, paused, 100 ms
game=3&turn=100&keys=ArrowRight,ArrowRight,ArrowLeft|$work/frames/game-03-turn-101.png|game 3 turn 101/500, paused, 100 ms
game=3&turn=137&keys=End|$recorded/live/game-03.png|game 3 turn 500/500, paused, 100 ms
game=3&turn=480&keys=Home,ArrowUp,2|$work/frames/game-03-turn-000.png|game 3 turn 0/500, paused, 50 ms, seat 2
CASES
echo "page: canvas equal to the native frames at four positions"
