#!/usr/bin/env bash
# The proof steps, run after the test suite (CI runs both): the test suite once more on a
# busy machine, arena-eval and the league on Slurm, a new bot folder built in a copy of the
# tree, short fuzzing (half a minute per target), the sanitizer build with the whole test suite
# and a whole series, and valgrind memcheck on a short series. (The fault tests run
# with the test suite, under CTest.)
# Installs what is missing first. Ends with the line "N passed, N failed"; any failed step
# makes the exit status non-zero.
set -uo pipefail
cd "$(dirname "$0")/../.."
bash scripts/setup.sh || exit 1

passed=0
failed=0
step() {
  local name=$1; shift
  local start=$SECONDS
  echo "== $name"
  if "$@"; then
    passed=$((passed + 1))
    echo "== $name: passed ($((SECONDS - start)) s)"
  else
    failed=$((failed + 1))
    echo "== $name: FAILED ($((SECONDS - start)) s)"
  fi
}

step "test suite under load" bash scripts/proof/under-load.sh 1
step "Slurm: arena-eval and the league on a one-node cluster against local runs" bash scripts/proof/slurm.sh
step "a new bot folder in a copy of the tree, built and played" bash scripts/proof/bot_folder.sh
step "fuzzing, ${FUZZ_SECONDS:-30} s per target" bash scripts/proof/fuzz.sh --time "${FUZZ_SECONDS:-30}"
step "sanitizers: test suite and a whole series" bash scripts/proof/sanitize.sh
step "valgrind memcheck: a short series" bash scripts/proof/memcheck.sh

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
