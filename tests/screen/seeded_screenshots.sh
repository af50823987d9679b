#!/usr/bin/env bash
# Plays one seeded series headless on the virtual clock, saving the intro, every game's last
# frame and the results, and compares a checksum of each picture's pixels with the list kept
# beside this script. Any change in what the screen shows changes a checksum.
#   seeded_screenshots.sh BUILD_DIR            compare
#   seeded_screenshots.sh BUILD_DIR --update   rewrite the list from this build
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
list=$here/seeded_screenshots.txt
seed=2002
command -v identify >/dev/null || { echo "SKIP: identify (ImageMagick) not installed"; exit 77; }
source "$here/../../scripts/proof/series.sh"

work=$(mktemp -d /tmp/arena-shots.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/shots"
run_series "$build" "$work/run" ARENA_SEED=$seed ARENA_SCREENSHOTS="$work/shots" ||
  { echo "FAIL: arena ended with status $?"; tail -n 5 "$work/run/err.txt"; exit 1; }
series_complete "$work/run" || { echo "FAIL: the series did not finish"; exit 1; }

# %# is ImageMagick's checksum of the decoded pixels, independent of how the PNG is compressed.
(cd "$work/shots" && identify -format '%f %#\n' intro.png game-*.png results.png) >"$work/sums.txt" ||
  { echo "FAIL: screenshots missing"; ls "$work/shots"; exit 1; }
[ "$(wc -l <"$work/sums.txt")" -eq 76 ] || { echo "FAIL: expected 76 screenshots"; cat "$work/sums.txt"; exit 1; }

if [ "${2:-}" = "--update" ]; then
  cp "$work/sums.txt" "$list"
  echo "wrote $list"
  exit 0
fi
if ! diff -u "$list" "$work/sums.txt"; then
  echo "FAIL: the seeded series shows different pictures (seed $seed); see the lines above"
  exit 1
fi
echo "76 screenshots of seed $seed identical"
