#!/usr/bin/env bash
# The replay tests' shared start: one whole seeded series, headless on the virtual clock,
# recorded with ARENA_REPLAY while it saves every game's last frame.
#   record_series.sh BUILD_DIR OUT_DIR   -> OUT_DIR/series.arp, OUT_DIR/live/game-NN.png,
#                                           OUT_DIR/run/turnex.log and err.txt
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
out=$2
source "$here/../../scripts/proof/series.sh"
rm -rf "$out"
mkdir -p "$out/live"
run_series "$build" "$out/run" ARENA_SEED=2002 ARENA_SCREENSHOTS="$out/live" ARENA_REPLAY="$out/series.arp" ||
  { echo "FAIL: arena ended with status $?: $(tail -n 3 "$out/run/err.txt")"; exit 1; }
series_complete "$out/run" || { echo "FAIL: the series did not finish"; exit 1; }
if grep -q "replay" "$out/run/err.txt"; then
  echo "FAIL: the recorder complained: $(grep replay "$out/run/err.txt")"
  exit 1
fi
echo "recorded seed 2002: $(stat -c %s "$out/series.arp") bytes"
