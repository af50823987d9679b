#!/usr/bin/env bash
# What arena-replay makes of a recorded seeded series (record_series.sh) and of damaged
# copies of it:
#  - the file is small and reads back whole;
#  - the replay's frame at the end of every game equals the live screenshot, byte for byte;
#  - the trace of a game tells the same points as the result log;
#  - cut, corrupt, newer and foreign files give a message and status 2, and a file cut in
#    the middle still shows its complete games.
# Usage: replay_series.sh BUILD_DIR RECORDED_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
recorded=$(cd "$2" && pwd)
seed=2002
work=$(mktemp -d /tmp/arena-replay.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
replay="$build/arena-replay"
[ -s "$recorded/series.arp" ] || fail "no recorded series in $recorded"
mkdir "$work/frames"
cp "$recorded/series.arp" "$work/series.arp"
ln -s "$recorded/live" "$work/live"
ln -s "$recorded/run" "$work/run"

size=$(stat -c %s "$work/series.arp")
[ "$size" -le 1000000 ] || fail "the replay of 74 games takes $size bytes, more than 1 MB"
out=$("$replay" "$work/series.arp" --check) || fail "--check of the whole file: status $?"
[ "$out" = "seed $seed, 8 seats, 74 games, complete" ] || fail "--check says: $out"

# Every game's last frame, as the live series saved it.
wishes=$(seq -s, 1 74 | sed 's/,/:end,/g'):end
"$replay" "$work/series.arp" --frames "$wishes" --out "$work/frames" || fail "--frames: status $?"
for g in $(seq -w 1 74); do
  frame=$(ls "$work/frames"/game-$g-turn-*.png 2>/dev/null | head -n1)
  [ -n "$frame" ] || fail "no frame for game $g"
  cmp -s "$frame" "$work/live/game-$g.png" || fail "game $g: the replay's last frame differs from the live screenshot"
done

# Seeking back and forth (through the keyframes) shows what playing straight there shows:
# one process seeking in a scrambled order against one process per frame.
mkdir "$work/seek" "$work/alone"
order="3:300,3:30,3:299,3:301,3:0,2:250,3:300,3:26,3:24,3:end,3:25,3:49"
"$replay" "$work/series.arp" --frames "$order" --out "$work/seek" || fail "--frames $order: status $?"
for wish in ${order//,/ }; do
  "$replay" "$work/series.arp" --frames "$wish" --out "$work/alone" || fail "--frames $wish: status $?"
done
for f in "$work/alone"/*.png; do
  cmp -s "$f" "$work/seek/$(basename "$f")" || fail "$(basename "$f") differs when reached by seeking"
done

# The trace: each game's end carries the points the result log gives after that game.
"$replay" "$work/series.arp" --trace >"$work/trace.jsonl" || fail "--trace: status $?"
python3 - "$work/trace.jsonl" "$work/run/turnex.log" <<'PY' || fail "the trace does not match the log"
import json, re, sys
events = [json.loads(line) for line in open(sys.argv[1])]
ends = [e for e in events if e["event"] == "game_end"]
assert len(ends) == 74, len(ends)
log = open(sys.argv[2]).read()
final = [int(p) for p in re.findall(r"^  Player \d \(.*\): (-?\d+) points$", log, re.M)]
assert ends[-1]["points"] == final, (ends[-1]["points"], final)
kinds = {e["event"] for e in events}
for k in ["game_start", "answer", "move", "bean", "life_lost", "brick", "effect_start", "effect_end", "game_end"]:
    assert k in kinds, k
turns = [(e["game"], e["turn"]) for e in events]
assert turns == sorted(turns)
# Points change only through golden (+1) and stick (-3) beans: the bean events of a game
# add up to each seat's points from its start to its end; a contestant loses at most 3 lives.
value = {"golden": 1, "stick": -3}
by_game = {}
for e in events:
    by_game.setdefault(e["game"], []).append(e)
for g, game in by_game.items():
    start = {s["seat"]: s["points"] for s in game[0]["seats"]}
    gained = {seat: sum(value.get(e["kind"], 0) for e in game if e["event"] == "bean" and e["seat"] == seat) for seat in start}
    end = game[-1]["points"]
    assert all(start[seat] + gained[seat] == end[seat - 1] for seat in start), (g, start, gained, end)
    for seat in range(1, 5):
        lost = [e for e in game if e["event"] == "life_lost" and e["seat"] == seat]
        assert len(lost) <= 3 and [e["lives_left"] for e in lost] == list(range(2, 2 - len(lost), -1)), (g, seat, lost)
        assert all(1 <= e["by"] <= 8 and e["by"] != seat for e in lost), lost
PY

# Damaged copies. Block offsets come from the file itself.
offsets=$(python3 - "$work/series.arp" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
at = 10
size, = struct.unpack_from("<I", b, at); at += 4 + size + 4
starts = []
while b[at] == ord("G"):
    starts.append(at)
    raw, packed, _ = struct.unpack_from("<III", b, at + 1)
    at += 13 + packed
print(starts[0], starts[37], at)  # game 1, game 38, the end mark
PY
)
read -r game1 game38 endmark <<<"$offsets"
head -c 12 "$work/series.arp" >"$work/in-header.arp"
head -c $((game38 + 100)) "$work/series.arp" >"$work/in-game-38.arp"
head -c "$endmark" "$work/series.arp" >"$work/no-end.arp"
head -c $((game1 + 50)) "$work/series.arp" >"$work/in-game-1.arp"
# Every bit of one byte inverted: which games "Q" ended varies from run to run, so a fixed
# value could happen to be the byte already there.
python3 - "$work/series.arp" "$work/flipped.arp" $((game38 + 200)) <<'PY'
import sys
b = bytearray(open(sys.argv[1], "rb").read())
b[int(sys.argv[3])] ^= 0xFF
open(sys.argv[2], "wb").write(b)
PY
cp "$work/series.arp" "$work/newer.arp"
printf '\x03' | dd of="$work/newer.arp" bs=1 seek=8 conv=notrunc status=none
echo "not a replay at all" >"$work/text.arp"
: >"$work/empty.arp"

# file | --check status | message | games still shown (0: none)
while IFS='|' read -r name status message games; do
  msg=$("$replay" "$work/$name" --check 2>&1 >/dev/null); got=$?
  [ "$got" -eq "$status" ] || fail "$name: --check status $got, expected $status ($msg)"
  grep -q -- "$message" <<<"$msg" || fail "$name: message \"$msg\" does not say \"$message\""
  if [ "$games" -gt 0 ]; then
    rm -f "$work/frames"/*
    "$replay" "$work/$name" --frames "1:end,$games:end" --out "$work/frames" 2>/dev/null || fail "$name: no frames of its complete games"
    cmp -s "$work/frames/game-$(printf %02d "$games")-turn-500.png" "$work/live/game-$(printf %02d "$games").png" ||
      fail "$name: game $games is not shown as played"
    "$replay" "$work/$name" --frames "$((games + 1)):end" --out "$work/frames" 2>/dev/null &&
      fail "$name: a frame of game $((games + 1)), which it does not hold"
  else
    "$replay" "$work/$name" --frames 1:end --out "$work/frames" 2>/dev/null; got=$?
    [ "$got" -eq 2 ] || fail "$name: --frames status $got, expected 2"
  fi
done <<'CASES'
in-header.arp|2|cut short inside its header|0
in-game-1.arp|2|cut short inside game 1|0
in-game-38.arp|2|cut short inside game 38; the 37 games before it are complete|37
no-end.arp|2|no end mark|74
flipped.arp|2|game 38 is damaged|0
newer.arp|2|format 3 by a newer arena|0
text.arp|2|not a replay file|0
empty.arp|2|not a replay file|0
CASES
echo "replay of seed $seed: $size bytes, 74 last frames identical, trace and damaged files as expected"
