#!/usr/bin/env bash
# arena-eval --replays DIR: one replay per series, named by seed and line-up, each whole,
# each ending with the points the result log gives for its series.
# Usage: eval_replays.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/arena-eval-replays.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work"
"$build/arena-eval" --series 2 --seed 5 --jobs 2 --games 3 --replays replays --log series.log >out.txt 2>err.txt ||
  fail "arena-eval: status $? ($(tail -n 3 err.txt))"
for seed in 5 6; do
  file="replays/seed-$seed-The_Brambloq-Zentrax-biflak-Bystry_Vorn.arp"
  [ -s "$file" ] || fail "no replay $file: $(ls replays)"
  out=$("$build/arena-replay" "$file" --check) || fail "--check $file: status $?"
  [ "$out" = "seed $seed, 8 seats, 3 games, complete" ] || fail "--check $file says: $out"
  "$build/arena-replay" "$file" --trace >"trace-$seed.jsonl" || fail "--trace $file: status $?"
done
python3 - series.log trace-5.jsonl trace-6.jsonl <<'PY' || fail "the replays' points differ from the log's"
import json, re, sys
log = open(sys.argv[1]).read()
blocks = [tuple(int(p) for p in re.findall(r"^  Player \d \(.*\): (-?\d+) points$", b, re.M))
          for b in log.split("Final results:")[1:]]
ends = [tuple([e for e in map(json.loads, open(f)) if e["event"] == "game_end"][-1]["points"]) for f in sys.argv[2:]]
assert sorted(blocks) == sorted(ends), (blocks, ends)
PY
echo "arena-eval --replays: two whole replays whose points match the log"
