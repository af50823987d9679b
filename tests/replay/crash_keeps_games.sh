#!/usr/bin/env bash
# arena killed (SIGKILL) in the middle of a recorded series: the replay keeps every game
# that had ended, each shown as it was played, and the game it was killed in up to its last
# whole turn, and says where it was cut.
# Usage: crash_keeps_games.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d /tmp/arena-crash.XXXXXX)
arena_pid=""
cleanup() {
  [ -n "$arena_pid" ] && kill -9 "$arena_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir "$work/live" "$work/frames"
ln -s "$build/game/pcx" "$work/pcx"
ln -s "$build/game/music" "$work/music"
cd "$work"
ARENA_DISPLAY=headless ARENA_CLOCK=virtual PULSE_SERVER=unix:/nonexistent ARENA_SEED=31 \
  ARENA_SCREENSHOTS="$work/live" ARENA_REPLAY="$work/cut.arp" "$build/arena" >out.txt 2>err.txt </dev/null &
arena_pid=$!
# Game 3's log entry follows its replay block: once the log has it, so has the file.
for _ in $(seq 3000); do
  grep -q '^Game 3$' turnex.log 2>/dev/null && break
  kill -0 "$arena_pid" 2>/dev/null || fail "arena ended early: $(tail -n 3 err.txt)"
  sleep 0.1
done
grep -q '^Game 3$' turnex.log || fail "game 3 never ended"
kill -9 "$arena_pid"
wait "$arena_pid" 2>/dev/null
arena_pid=""
games=$(grep -c '^Game ' turnex.log)

msg=$("$build/arena-replay" cut.arp --check 2>&1 >/dev/null); status=$?
[ "$status" -eq 2 ] || fail "--check of the cut file: status $status"
grep -q "cut short" <<<"$msg" || fail "--check does not say where the file ends: $msg"
held=$("$build/arena-replay" cut.arp --check 2>/dev/null | sed -n 's/.* \([0-9]*\) games.*/\1/p')
[ "$held" -ge "$games" ] || fail "the file holds $held games, the log $games"
wishes=$(seq -s, 1 "$games" | sed 's/,/:end,/g'):end
"$build/arena-replay" cut.arp --frames "$wishes" --out frames 2>/dev/null || fail "--frames of the kept games: status $?"
for n in $(seq 1 "$games"); do
  g=$(printf %02d "$n")
  cmp -s frames/game-$g-turn-*.png "live/game-$g.png" || fail "game $g is not shown as played"
done
# The game in progress: named in the message, traced to its cut, and shown at that turn.
if [[ $msg =~ cut\ short\ in\ game\ ([0-9]+)\ after\ turn\ ([0-9]+) ]]; then
  cutGame=${BASH_REMATCH[1]} cutTurn=${BASH_REMATCH[2]}
  [ "$cutGame" -eq $((held + 1)) ] || fail "cut in game $cutGame after $held whole games"
  last=$("$build/arena-replay" cut.arp --trace --game "$cutGame" 2>/dev/null | tail -n 1)
  python3 -c 'import json,sys; e=json.loads(sys.argv[1]); assert e["event"]=="game_end" and e["cut"] and e["turn"]==int(sys.argv[2]), e' \
    "$last" "$cutTurn" || fail "the trace of game $cutGame does not end at its cut: $last"
  "$build/arena-replay" cut.arp --frames "$cutGame:$cutTurn" --out frames 2>/dev/null ||
    fail "--frames $cutGame:$cutTurn of the game cut short: status $?"
  echo "killed in game $cutGame after turn $cutTurn: the replay kept $held games and that game, each as played"
else
  # Killed in the moment between one game's end and the next one's start.
  grep -q "cut short after game $held" <<<"$msg" || fail "the message names no game in progress: $msg"
  echo "killed after game $games: the replay kept $held games, each as played"
fi
