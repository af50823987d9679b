#!/usr/bin/env bash
# Runs window_tests against a private X server large enough for the biggest window it asks for.
#   window_sizes.sh WINDOW_TESTS_PROGRAM
set -uo pipefail
command -v xvfb-run >/dev/null || { echo "SKIP: xvfb-run not installed"; exit 77; }
SDL_VIDEODRIVER=x11 exec xvfb-run -a -s "-screen 0 3300x2500x24 -nolisten tcp" "$1"
