#!/usr/bin/env bash
# Installs what is missing, builds, and runs the test suite (about 5 minutes). The proof
# steps (fuzzing, sanitizers, memcheck) are a separate command: scripts/proof/ci.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh all
ctest --test-dir build --output-on-failure -j"$(nproc)"
