#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
# Then the proof steps: short fuzzing, the sanitizer build with a whole series, memcheck.
# Its last line is "N passed, N failed".
bash scripts/proof/ci.sh
