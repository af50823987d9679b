# Shared helper, sourced: runs one whole headless series of a built arena in a fresh folder
# that links the game files, with no sound server.
#   run_series BUILD_DIR FOLDER [env assignments...]   -> exit status of arena
# Standard output and error land in FOLDER/out.txt and FOLDER/err.txt, the log in
# FOLDER/turnex.log. Standard input is SERIES_INPUT (keys, one per byte), default /dev/null.
run_series() {
  local build=$1 folder=$2; shift 2
  rm -rf "$folder"
  mkdir -p "$folder"
  ln -s "$build/game/pcx" "$folder/pcx"
  ln -s "$build/game/music" "$folder/music"
  local status=0
  (cd "$folder" && env ARENA_DISPLAY=headless ARENA_CLOCK=virtual PULSE_SERVER=unix:/nonexistent "$@" \
     "$build/arena" >out.txt 2>err.txt <"${SERIES_INPUT:-/dev/null}") || status=$?
  return $status
}

# Checks a finished series' log: 74 games and the final results.
series_complete() {
  local log=$1/turnex.log
  [ -f "$log" ] && grep -q '^Game 74$' "$log" && grep -q '^Final results:$' "$log"
}
