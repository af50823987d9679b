#!/usr/bin/env bash
# Valgrind memcheck on a short headless series: an operator presses "Q" every quarter of a
# second, so every game ends after a few turns (a key waiting while a game's title shows is
# eaten by its pause, so the keys keep coming rather than being typed ahead). Any invalid
# access, use of an uninitialised value, or leak other than what the program keeps for the
# whole run fails it.
#
#   scripts/proof/memcheck.sh        (environment: MEMCHECK_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${MEMCHECK_BUILD:-$ROOT/build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target arena game_files >/dev/null

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
ln -s "$BUILD/game/pcx" "$folder/pcx"
ln -s "$BUILD/game/music" "$folder/music"

status=0
(
  cd "$folder"
  # The key writer ends with the program: its next write meets a closed pipe.
  (trap '' PIPE; while printf Q 2>/dev/null; do sleep 0.25; done) |
    env ARENA_DISPLAY=headless ARENA_CLOCK=virtual PULSE_SERVER=unix:/nonexistent \
      valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite,indirect,possible \
        --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
        --suppressions="$ROOT/scripts/proof/memcheck.supp" --error-exitcode=99 \
        --log-file=valgrind.txt "$BUILD/arena" >out.txt 2>err.txt
) || status=$?

games=$(grep -c '^Game ' "$folder/turnex.log" 2>/dev/null || echo 0)
summary=$(grep 'ERROR SUMMARY' "$folder/valgrind.txt" | tail -n1)
reachable=$(grep 'still reachable:' "$folder/valgrind.txt" | tail -n1 | sed 's/^==[0-9]*== *//')
echo "memcheck: exit $status, $games games, ${summary#*== }"
echo "memcheck: kept for the whole run (${reachable:-none})"
if [ "$status" -ne 0 ] || [ "$games" -ne 74 ] || ! grep -q '^Final results:$' "$folder/turnex.log"; then
  sed -n '/HEAP SUMMARY/,$p' "$folder/valgrind.txt" | head -n 60
  grep -B2 -A25 'Invalid\|uninitialised\|definitely lost in\|possibly lost in' "$folder/valgrind.txt" | head -n 120
  tail -n 5 "$folder/err.txt"
  exit 1
fi
