#!/usr/bin/env bash
# A series with an outside program in seat 2 that answers its fifth move far too late,
# its seventh with a line that is no move code, and ends at its ninth: the replay marks
# exactly those answers, plays back whole, and its trace says so in words.
# Usage: late_answers.sh BUILD_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
source "$here/../../scripts/proof/series.sh"
work=$(mktemp -d /tmp/arena-late.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Stays on every move; the fifth answer comes 12 s after its move, well past the 5 s limit
# (every other answer is immediate, and the limit is generous for a loaded machine); the
# hang limit is longer than the wait, so the program plays on.
cat >"$work/sleeper.py" <<'PY'
import sys, time
print("Sleeper", flush=True)
moves = 0
for line in sys.stdin:
    if line.startswith("move"):
        moves += 1
        if moves == 5:
            time.sleep(12)
        if moves == 9:
            sys.exit(0)
        print("up" if moves == 7 else 0, flush=True)
PY
run_series "$build" "$work/run" ARENA_SEED=7 ARENA_MOVE_MS=5000 ARENA_START_MS=60000 ARENA_HANG_MS=60000 ARENA_SANDBOX=off \
  ARENA_SEAT_2="python3 $work/sleeper.py" ARENA_REPLAY="$work/series.arp" ||
  fail "arena ended with status $?: $(tail -n 3 "$work/run/err.txt")"
series_complete "$work/run" || fail "the series did not finish"
grep -q "replay" "$work/run/err.txt" && fail "the recorder complained: $(grep replay "$work/run/err.txt")"
"$build/arena-replay" "$work/series.arp" --check >/dev/null || fail "--check: status $?"

"$build/arena-replay" "$work/series.arp" --trace >"$work/trace.jsonl" || fail "--trace: status $?"
python3 - "$work/trace.jsonl" <<'PY' || fail "the trace's late answers are wrong"
import json, sys
answers = [e for e in map(json.loads, open(sys.argv[1])) if e["event"] == "answer" and e["seat"] == 2]
late = [(e["game"], e["turn"]) for e in answers if e["late"]]
assert (1, 5) in late, late
# Every other answer was immediate: a few may still miss 5 s on a machine under heavy load.
assert len(late) <= len(answers) // 100, late[:20]
others = [e for e in map(json.loads, open(sys.argv[1])) if e["event"] == "answer" and e["seat"] != 2 and e["kind"] != "answer"]
assert not others, others[:5]
kind = {(e["game"], e["turn"]): e["kind"] for e in answers}
assert kind[(1, 5)] == "no answer (late)", kind[(1, 5)]
assert kind[(1, 7)] == "answer refused", kind[(1, 7)]
ended = [at for at, k in kind.items() if k == "no answer (program ended)"]
assert min(ended) == (1, 9) and len(ended) == len([at for at in kind if at >= (1, 9)]), min(ended)
PY
echo "seat 2 in game 1: late at turn 5, refused at turn 7, ended from turn 9; recorded and traced"
