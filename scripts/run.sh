#!/usr/bin/env bash
# Installs what is missing, builds, and starts arena from the folder of its game files.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
cd build/game
exec ../arena
