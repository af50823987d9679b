#!/usr/bin/env bash
# Configures and builds into build/: the targets named on the command line, or everything
# (the programs and build/game/) when none is named.
#   ./scripts/build.sh                      everything
#   ./scripts/build.sh arena-eval mybot     only these and what they need
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$#" -eq 0 ]; then
    cmake --build build -j"$(nproc)"
else
    cmake --build build -j"$(nproc)" --target "$@"
fi
