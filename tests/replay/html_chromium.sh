#!/usr/bin/env bash
# The page of --html in a real browser: headless Chromium loads it, seeks to a turn (from
# the address, then with key presses) and the canvas it shows equals the native frame of
# that turn pixel for pixel; the page fetches nothing. Seat programs named with markup (and
# one name far too long) leave a page whose script still runs and gives their names back.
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

# Loads the page (game3.html unless a third argument names another in the work folder) at an
# address in a fresh browser profile and writes its canvas to a PNG.
shot() {
  local hash=$1 png=$2 page=${3:-game3.html} profile
  profile=$(mktemp -d "$work/profile.XXXXXX")
  timeout 300 chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --user-data-dir="$profile" --virtual-time-budget=60000 \
    --dump-dom "file://$work/$page#$hash&dump=1" >"$work/dom.html" 2>"$work/chromium.txt" ||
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

# Names are data: four seat programs named with markup or at length play one game. Every name
# reaches the page's data as the series kept it (cut at 64 characters, bytes outside
# printable ASCII as "?"), nothing in it ends or hides the script, and the script runs.
mkdir "$work/hostile"
cat >"$work/hostile/seat.py" <<'PY'
import sys
print(open(sys.argv[1], encoding="utf-8").read(), flush=True)
for line in sys.stdin:
    if line.startswith("move"):
        print(0, flush=True)
PY
python3 - "$work/hostile" <<'PY'
import json, sys
names = ["<!--<script>", "</script>", "<svg onload=alert(1)>", "n" * 62 + "\u00e9" + "n" * 236]
for i, name in enumerate(names, 1):
    open(f"{sys.argv[1]}/name{i}", "w", encoding="utf-8").write(name)
kept = names[:3] + ["n" * 62 + "??"]
json.dump(kept, open(f"{sys.argv[1]}/kept.json", "w"))
PY
seats=()
for n in 1 2 3 4; do seats+=(--seat "$n=python3 $work/hostile/seat.py $work/hostile/name$n"); done
(cd "$work/hostile" && "$build/arena-eval" --series 1 --seed 11 --games 1 --jobs 1 --no-sandbox --start-ms 30000 \
  --move-ms 5000 "${seats[@]}" --replays replays --json run.json >out.txt 2>err.txt) ||
  fail "arena-eval with hostile names: status $? ($(tail -n 3 "$work/hostile/err.txt"))"
arp=$(ls "$work"/hostile/replays/*.arp) || fail "no replay of the hostile names"
"$replay" "$arp" --html "$work/hostile.html" || fail "--html with hostile names: status $?"
python3 - "$work/hostile.html" "$work/hostile/run.json" "$work/hostile/kept.json" <<'PY' || fail "the page's data"
import json, sys
page = open(sys.argv[1], encoding="utf-8").read()
kept = json.load(open(sys.argv[3]))
assert "<!--" not in page, "a comment opens in the page"
assert page.lower().count("</script") == 1, "the script ends early"
start = page.index("const DATA = ") + len("const DATA = ")
data = json.loads(page[start:page.index(";\n", start)])  # the data is one line
assert data["names"][:4] == kept, data["names"][:4]
run = json.load(open(sys.argv[2]))
assert [s["name"] for s in run["seats"]][:4] == kept, run["seats"]
PY
"$replay" "$arp" --frames 1:3 --out "$work/hostile" || fail "--frames with hostile names: status $?"
shot "turn=3" "$work/hostile-page.png" hostile.html
[ "${status%%/*}" = "game 1 turn 3" ] || fail "hostile names: status \"$status\""
same "$work/hostile-page.png" "$work/hostile/game-01-turn-003.png" || fail "hostile names: the canvas differs from the frame"
echo "page: hostile names kept as data, the script runs"
