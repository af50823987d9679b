#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into their own folder and runs each for a bounded
# time or number of executions.
#
#   scripts/proof/fuzz.sh [--time SECONDS] [--runs N] [target ...]
#
# Each target stops at whichever limit comes first. Defaults: 60 seconds per target, every
# target (picture_fuzz pcxscale_fuzz wav_fuzz font_fuzz replay_fuzz upload_fuzz api_fuzz). Corpora grow in build-fuzz/corpus/<target>,
# seeded from fuzz/seeds/<target> and from the game files in build/game (built when missing).
# A crash leaves its input in build-fuzz/artifacts/<target>/ and makes the script fail.
# Environment: FUZZ_BUILD (default build-fuzz), GAME_BUILD (default build).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
FUZZ_BUILD=${FUZZ_BUILD:-$ROOT/build-fuzz}
GAME_BUILD=${GAME_BUILD:-$ROOT/build}

limit=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) limit+=(-max_total_time="$2"); shift 2 ;;
    --runs) limit+=(-runs="$2"); shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#limit[@]} -gt 0 ] || limit=(-max_total_time=60)
[ ${#targets[@]} -gt 0 ] || targets=(picture_fuzz pcxscale_fuzz wav_fuzz font_fuzz replay_fuzz upload_fuzz api_fuzz)

if [ ! -f "$FUZZ_BUILD/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$FUZZ_BUILD" -DARENA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$FUZZ_BUILD" -j"$(nproc)" --target fuzzers >/dev/null
if [ ! -f "$GAME_BUILD/game/pcx/inoutro/font_x.pcx" ]; then
  [ -f "$GAME_BUILD/CMakeCache.txt" ] || cmake -S . -B "$GAME_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$GAME_BUILD" -j"$(nproc)" --target game_files >/dev/null
fi

# Seeds: hand-made edge cases plus the real files of each kind.
seed() {
  local target=$1; shift
  local corpus=$FUZZ_BUILD/corpus/$target
  mkdir -p "$corpus" "$FUZZ_BUILD/artifacts/$target"
  [ -d "fuzz/seeds/$target" ] && cp -n fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null || true
  local f
  for f in "$@"; do [ -f "$f" ] && cp -n "$f" "$corpus/game-$(basename "$f")"; done
  return 0
}
game_pictures=()
while IFS= read -r f; do game_pictures+=("$f"); done < <(find "$GAME_BUILD/game/pcx" -name '*.pcx' | sort)
seed picture "${game_pictures[@]}"
seed pcxscale "${game_pictures[@]}"
seed font "$GAME_BUILD/game/pcx/inoutro/font_x.pcx"
seed wav
seed replay
seed upload
seed api

# Largest input per target, in bytes. The picture targets pass over pictures of more than
# 4096 pixels, whose files stay well under 16 KB; the font target needs room for a whole
# 640x480 sheet in run-length code (the game's own is 18 KB).
max_len() {
  case "$1" in
    picture | pcxscale) echo 16384 ;;
    *) echo 65536 ;;
  esac
}

failed=0
printf '%-14s %12s %10s %8s %8s %s\n' target executions exec/s cover corpus result
for t in "${targets[@]}"; do
  name=${t%_fuzz}
  log=$FUZZ_BUILD/fuzz-$name.log
  status=0
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$FUZZ_BUILD/fuzz/$t" "${limit[@]}" -timeout=20 -rss_limit_mb=2048 -max_len="$(max_len "$name")" -print_final_stats=1 \
      -artifact_prefix="$FUZZ_BUILD/artifacts/$name/" "$FUZZ_BUILD/corpus/$name" >"$log" 2>&1 || status=$?
  runs=$(grep -ao 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  speed=$(grep -ao 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
  cover=$(grep -ao 'cov: [0-9]*' "$log" | tail -n1 | grep -o '[0-9]*' || echo '?')
  corpus=$(find "$FUZZ_BUILD/corpus/$name" -type f | wc -l)
  result=ok
  if [ "$status" -ne 0 ]; then
    result="FAILED (exit $status, see $log)"
    failed=$((failed + 1))
    grep -a -m3 -E 'ERROR|SUMMARY|Test unit written' "$log" || true
  fi
  printf '%-14s %12s %10s %8s %8s %s\n' "$name" "$runs" "$speed" "$cover" "$corpus" "$result"
done
rm -f /tmp/picture-fuzz-*.pcx /tmp/wav-fuzz-*.wav
rm -rf /tmp/upload-fuzz-* /tmp/api-fuzz-*
[ "$failed" -eq 0 ]
