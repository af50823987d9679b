#!/usr/bin/env bash
# The replay tests' shared start: one whole seeded series, headless on the virtual clock,
# recorded with ARENA_REPLAY while it saves every game's last frame. "Q" is typed from
# game 6 to game 15, so some games end early, as an operator ends them.
#   record_series.sh BUILD_DIR OUT_DIR   -> OUT_DIR/series.arp, OUT_DIR/live/game-NN.png,
#                                           OUT_DIR/run/turnex.log and err.txt
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$2
source "$here/../../scripts/proof/series.sh"
rm -rf "$out"
mkdir -p "$out/live"
mkfifo "$out/keys"
exec 5<>"$out/keys" # held open for writing, so arena's keys never reach their end
SERIES_INPUT="$out/keys" run_series "$build" "$out/run" ARENA_SEED=2002 ARENA_SCREENSHOTS="$out/live" \
  ARENA_REPLAY="$out/series.arp" &
series=$!
games() { local n; n=$(grep -c '^Game ' "$out/run/turnex.log" 2>/dev/null); echo "${n:-0}"; }
while kill -0 "$series" 2>/dev/null && [ "$(games)" -lt 5 ]; do sleep 0.05; done
while kill -0 "$series" 2>/dev/null && [ "$(games)" -lt 15 ]; do printf Q >&5; sleep 0.05; done
wait "$series" || { echo "FAIL: arena ended with status $?: $(tail -n 3 "$out/run/err.txt")"; exit 1; }
exec 5>&-
series_complete "$out/run" || { echo "FAIL: the series did not finish"; exit 1; }
if grep -q "replay" "$out/run/err.txt"; then
  echo "FAIL: the recorder complained: $(grep replay "$out/run/err.txt")"
  exit 1
fi
short=$("$build/arena-replay" "$out/series.arp" --trace | grep '"event":"game_end"' | grep -vc '"turn":500')
[ "$short" -ge 1 ] || { echo "FAIL: \"Q\" ended no game"; exit 1; }
echo "recorded seed 2002: $(stat -c %s "$out/series.arp") bytes, $short games ended by \"Q\""
