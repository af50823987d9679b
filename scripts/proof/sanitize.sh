#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into its own folder,
# runs the whole test suite, then one whole headless series. Any sanitizer report is fatal.
#
#   scripts/proof/sanitize.sh            (environment: SANITIZE_BUILD, default build-asan)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${SANITIZE_BUILD:-$ROOT/build-asan}
source scripts/proof/series.sh

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=0:detect_leaks=1:exitcode=86:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=87
export LSAN_OPTIONS=suppressions=$ROOT/scripts/proof/lsan.supp:print_suppressions=0

cmake -S . -B "$BUILD" -DARENA_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" >/dev/null

echo "== test suite under AddressSanitizer and UndefinedBehaviorSanitizer"
if ! ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" >"$BUILD/ctest.log" 2>&1; then
  grep -E -A40 'Failed|\*\*\*' "$BUILD/ctest.log" | tail -n 200
  tail -n 15 "$BUILD/ctest.log"
  exit 1
fi
tail -n 3 "$BUILD/ctest.log"

echo "== one whole headless series under the sanitizers"
folder=$(mktemp -d)/series
status=0
run_series "$BUILD" "$folder" || status=$?
if [ "$status" -ne 0 ] || grep -qE 'AddressSanitizer|LeakSanitizer|runtime error' "$folder/err.txt" || ! series_complete "$folder"; then
  echo "series under the sanitizers failed (exit $status):"
  tail -n 40 "$folder/err.txt"
  exit 1
fi
echo "series complete: $(grep -c '^Game ' "$folder/turnex.log") games, no sanitizer report"
rm -rf "$(dirname "$folder")"
