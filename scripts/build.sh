#!/usr/bin/env bash
# Configures and builds into build/: the programs and the game files in build/game/, all of
# it with the tests and benchmarks, or the targets named on the command line.
#   ./scripts/build.sh                      the programs and build/game/ (as "programs")
#   ./scripts/build.sh all                  everything, tests and benchmarks too
#   ./scripts/build.sh arena-eval mybot     only these and what they need
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$#" -eq 0 ]; then
    cmake --build build -j"$(nproc)" --target programs
elif [ "$*" = all ]; then
    cmake --build build -j"$(nproc)"
else
    cmake --build build -j"$(nproc)" --target "$@"
fi
