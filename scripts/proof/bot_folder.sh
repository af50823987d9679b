#!/usr/bin/env bash
# New bots as their author adds them: a scratch copy of the tree with two new folders in
# bots/, built with ./scripts/build.sh arena-eval, then played in arena-eval with and without
# seats that name them (tests/bots/folder/BotFolderTest.cpp).
#
#   scripts/proof/bot_folder.sh        (environment: BOT_FOLDER_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${BOT_FOLDER_BUILD:-$ROOT/build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target bot_folder_tests >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ARENA_SOURCE_DIR=$ROOT ARENA_BUILD_DIR=$BUILD TMPDIR=$scratch TEST_TMPDIR=$scratch PULSE_SERVER=unix:/nonexistent \
  "$BUILD/tests/bot_folder_tests"
