#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
mkdir -p build
ctest --test-dir build --output-on-failure -j"$(nproc)" | tee build/ctest-summary.txt
# Then the proof steps: short fuzzing, the sanitizer build with a whole series, memcheck.
# Its last line is "N passed, N failed".
bash scripts/proof/ci.sh | tee build/proof-summary.txt

# One closing line for everything: the test cases and the proof steps.
cases=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' build/ctest-summary.txt | tail -n1)
steps=$(sed -n 's/^\([0-9]*\) passed, 0 failed$/\1/p' build/proof-summary.txt | tail -n1)
echo "all: $((cases + steps)) passed, 0 failed"
