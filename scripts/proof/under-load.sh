#!/usr/bin/env bash
# The whole test suite on a busy machine: one CPU burner per core and one disk writer run
# while the suite runs three times in a row (as ./scripts/test.sh runs it). Prints each
# run's result and ends with "N passed, N failed"; any failed run makes the exit status
# non-zero. Builds first when needed.
#   under-load.sh [RUNS]
set -uo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-3}
built=$(mktemp)
if ! bash scripts/build.sh all >"$built" 2>&1; then
  tail -n 40 "$built"
  rm -f "$built"
  exit 1
fi
rm -f "$built"

# The disk writer writes next to the build, on the disk the tests use.
work=$(mktemp -d "$PWD/build/under-load.XXXXXX")
load=()
stop_load() {
  local p
  for p in "${load[@]}"; do
    pkill -P "$p" 2>/dev/null # the writer's dd
    kill "$p" 2>/dev/null
  done
  wait "${load[@]}" 2>/dev/null
  rm -rf "$work"
}
trap stop_load EXIT
trap 'exit 130' INT TERM

for _ in $(seq "$(nproc)"); do
  (while :; do :; done) &
  load+=($!)
done
(while :; do dd if=/dev/zero of="$work/disk" bs=1M count=256 conv=fsync status=none; done) &
load+=($!)
echo "load: $(nproc) CPU burners, one disk writer"

passed=0
failed=0
for run in $(seq "$runs"); do
  start=$SECONDS
  log=$work/run-$run.txt
  if ctest --test-dir build --output-on-failure -j"$(nproc)" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "run $run: passed ($(grep -m1 'tests passed' "$log"), $((SECONDS - start)) s)"
  else
    failed=$((failed + 1))
    echo "run $run: FAILED ($(grep -m1 'tests passed' "$log"), $((SECONDS - start)) s)"
    sed -n '/The following tests FAILED/,$p' "$log"
    # The failing tests' own output, for whoever reads the CI log.
    grep -B2 -A40 -E '\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception' "$log" | head -n 400
  fi
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
