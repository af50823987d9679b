#!/usr/bin/env bash
# arena-server's figures, measured side by side in one run:
#
#   scripts/proof/server_bench.sh [GAMES]   (environment: BENCH_BUILD, WINDOW seconds, default 120)
#
# - the ladder's throughput: series an hour on 2 workers with the house bots only, against
#   build/arena-eval playing the same four bots on 2 workers with the same games a series;
# - an upload of the C example to its first ranked series (built in the sandbox, validated
#   against the house bots, then seated on the ladder), on a server doing nothing else;
# - 200 clients reading /api/leaderboard on loopback while the ladder plays, each once a
#   second: the slowest 1 % of answers, the errors, and the ladder's throughput meanwhile;
#   then the same 200 back to back, as a stress.
# Wall times depend on the machine and its load: the ladder's two windows, with and
# without readers, follow each other so that both see the same machine.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${BENCH_BUILD:-$ROOT/build}
GAMES=${1:-10}
WINDOW=${WINDOW:-120}
CLIENTS=200
WORK=$(mktemp -d)
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j2 --target arena-server arena-eval arena-seat-init >/dev/null

now() { date +%s.%N; }
# Ladder series done so far in data folder $1.
ladder_done() { sqlite3 -cmd '.timeout 10000' "$1/arena.db" "SELECT COUNT(*) FROM series WHERE kind = 'ladder' AND state = 'done'"; }
per_hour() { awk -v n="$1" -v s="$2" 'BEGIN { printf "%.0f", n * 3600 / s }'; }

# start_server NAME: a fresh data folder $WORK/NAME, the server's port in $port.
start_server() {
  local data=$WORK/$1
  mkdir -p "$data"
  "$BUILD/arena-server" --data "$data/data" --listen 127.0.0.1:0 --workers 2 --games "$GAMES" >"$data/out" 2>"$data/err" &
  server_pid=$!
  port=""
  for _ in $(seq 600); do
    port=$(sed -n 's|.*answers on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$data/out")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "server_bench: arena-server did not start: $(cat "$data/err")" >&2
  exit 1
}
stop_server() {
  kill "$server_pid"
  wait "$server_pid" || true
  server_pid=""
}
# ladder_window DATA SECONDS: series an hour over the window, after the first one is done.
ladder_window() {
  local before after start
  before=$(ladder_done "$1")
  start=$(now)
  sleep "$2"
  after=$(ladder_done "$1")
  per_hour $((after - before)) "$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')"
}

# --- The ladder against arena-eval -----------------------------------------------------------
start_server ladder
data=$WORK/ladder/data
until [ "$(ladder_done "$data")" -ge 2 ]; do sleep 1; done # start-up and the first series behind
quiet=$(ladder_window "$data" "$WINDOW")

# --- The same ladder under 200 readers -------------------------------------------------------
# 200 people with the leaderboard open, each reading it once a second on its own keep-alive
# connection (the page itself reads every 5 s): the answers' latency, the errors, and the
# ladder's throughput meanwhile.
readers_out=$WORK/readers
python3 scripts/proof/readers.py "$port" /api/leaderboard "$CLIENTS" 1 "$WINDOW" >"$readers_out" &
readers_pid=$!
busy=$(ladder_window "$data" "$WINDOW")
wait "$readers_pid"
read -r answers errors p50 p99 <"$readers_out"

# Then as a stress: CLIENTS transfers at once, each starting again as soon as it is answered.
urls=$WORK/urls
for _ in $(seq 1000); do echo "url = \"http://127.0.0.1:$port/api/leaderboard\""; echo "output = /dev/null"; done >"$urls"
hammer() {
  local end=$(($(date +%s) + WINDOW))
  while [ "$(date +%s)" -lt "$end" ]; do
    curl -s --no-progress-meter -Z --parallel-max "$CLIENTS" --parallel-immediate -K "$urls" -w '%{http_code} %{time_total}\n' || true
  done >"$WORK/hammered"
}
hammer &
hammer_pid=$!
hammered=$(ladder_window "$data" "$WINDOW")
wait "$hammer_pid"
stop_server
h_answers=$(wc -l <"$WORK/hammered")
h_errors=$(awk '$1 != 200' "$WORK/hammered" | wc -l)
h_p99=$(awk '$1 == 200 { print $2 }' "$WORK/hammered" | sort -n | awk '{ t[NR] = $1 } END { if (NR) printf "%.1f", t[int(NR * 0.99 + 0.5)] * 1000; else print "-" }')

# arena-eval on the same cores, the same four bots and games, as many series as the ladder
# played in its quiet window (at least 6): as it runs by default, and recording a replay of
# every series as the ladder does.
count=$(awk -v q="$quiet" -v w="$WINDOW" 'BEGIN { n = int(q * w / 3600); print n < 6 ? 6 : n }')
start=$(now)
"$BUILD/arena-eval" --series "$count" --games "$GAMES" --jobs 2 --seed 1 >/dev/null 2>&1
eval_rate=$(per_hour "$count" "$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')")
start=$(now)
"$BUILD/arena-eval" --series "$count" --games "$GAMES" --jobs 2 --seed 1 --replays "$WORK/eval-replays" >/dev/null 2>&1
eval_replays_rate=$(per_hour "$count" "$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')")

# --- An upload to its first ranked series ---------------------------------------------------
start_server upload
data=$WORK/upload/data
until [ "$(ladder_done "$data")" -ge 1 ]; do sleep 1; done
token=$("$BUILD/arena-server" admin "$data" add-entrant Bench | head -n1)
mkdir -p "$WORK/cbot"
cp examples/c/bot.c "$WORK/cbot/"
tar czf "$WORK/cbot.tar.gz" -C "$WORK/cbot" .
start=$(now)
status=$(curl -s -o "$WORK/put" -w '%{http_code}' -X PUT -H "Authorization: Bearer $token" --data-binary @"$WORK/cbot.tar.gz" \
  "http://127.0.0.1:$port/api/bot?language=c")
[ "$status" = 202 ] || { echo "server_bench: the upload was refused ($status): $(cat "$WORK/put")" >&2; exit 1; }
ranked="" first=""
for _ in $(seq 6000); do
  board=$(curl -s "http://127.0.0.1:$port/api/leaderboard")
  played=$(python3 -c 'import json,sys; b=json.loads(sys.argv[1]); print(max([e["series"] for e in b["leaderboard"] if e["name"] == "Bench"] or [-1]))' "$board")
  t=$(now)
  [ -z "$ranked" ] && [ "$played" -ge 0 ] && ranked=$(awk -v a="$start" -v b="$t" 'BEGIN { print b - a }')
  if [ "$played" -ge 1 ]; then first=$(awk -v a="$start" -v b="$t" 'BEGIN { print b - a }'); break; fi
  sleep 0.2
done
stop_server

percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.0f %%", a * 100 / b }'; }
printf '%-66s %s\n' "arena-server figures ($GAMES games a series, $WINDOW s windows, $(nproc) cores)" ""
printf '%-66s %s\n' "ladder, 2 workers: series an hour" "$quiet"
printf '%-66s %s\n' "arena-eval, 2 jobs, same bots and games: series an hour" "$eval_rate ($(percent "$quiet" "$eval_rate") of it)"
printf '%-66s %s\n' "  the same, recording every series' replay as the ladder does" "$eval_replays_rate ($(percent "$quiet" "$eval_replays_rate") of it)"
printf '%-66s %s\n' "ladder with $CLIENTS readers, each once a second: series an hour" "$busy ($(percent "$busy" "$quiet") of quiet)"
printf '%-66s %s\n' "  their answers, errors" "$answers, $errors"
printf '%-66s %s\n' "  latency: median, 99th percentile" "$p50 ms, $p99 ms"
printf '%-66s %s\n' "ladder with $CLIENTS readers back to back: series an hour" "$hammered ($(percent "$hammered" "$quiet") of quiet)"
printf '%-66s %s\n' "  their answers, errors, 99th percentile" "$h_answers, $h_errors, $h_p99 ms"
printf '%-66s %s\n' "upload of the C example: ranked after" "${ranked:--} s"
printf '%-66s %s\n' "  its first rated series done after" "${first:--} s"
