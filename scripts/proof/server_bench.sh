#!/usr/bin/env bash
# arena-server's figures, measured side by side in one run:
#
#   scripts/proof/server_bench.sh [GAMES]   (environment: BENCH_BUILD, WINDOW seconds, default 120)
#
# - the ladder's throughput: series an hour on 2 workers with the house bots only, against
#   build/arena-eval playing the same four bots on 2 workers with the same games a series;
# - an upload of the C example to its first ranked series (built in the sandbox, validated
#   against the house bots, then seated on the ladder), on a server doing nothing else;
# - 200 clients at once reading /api/leaderboard on loopback while the ladder plays: the
#   slowest 1 % of answers, the errors, and the ladder's throughput meanwhile.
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

# --- The same ladder under 200 readers ------------------------------------------------------
# curl keeps CLIENTS transfers going at once until the window ends, each answer's status
# and time on a line.
urls=$WORK/urls
for _ in $(seq 1000); do echo "url = \"http://127.0.0.1:$port/api/leaderboard\""; echo "output = /dev/null"; done >"$urls"
readers() {
  local end=$(($(date +%s) + WINDOW))
  while [ "$(date +%s)" -lt "$end" ]; do
    curl -s --no-progress-meter -Z --parallel-max "$CLIENTS" --parallel-immediate -K "$urls" -w '%{http_code} %{time_total}\n' || true
  done >"$WORK/answers"
}
readers &
readers_pid=$!
busy=$(ladder_window "$data" "$WINDOW")
wait "$readers_pid"
stop_server
answers=$(wc -l <"$WORK/answers")
errors=$(awk '$1 != 200' "$WORK/answers" | wc -l)
p99=$(awk '$1 == 200 { print $2 }' "$WORK/answers" | sort -n | awk '{ t[NR] = $1 } END { if (NR) printf "%.1f ms", t[int(NR * 0.99 + 0.5)] * 1000; else print "-" }')
p50=$(awk '$1 == 200 { print $2 }' "$WORK/answers" | sort -n | awk '{ t[NR] = $1 } END { if (NR) printf "%.1f ms", t[int(NR * 0.5 + 0.5)] * 1000; else print "-" }')

# arena-eval on the same cores, the same four bots and games, as many series as the ladder
# played in its quiet window (at least 6).
count=$(awk -v q="$quiet" -v w="$WINDOW" 'BEGIN { n = int(q * w / 3600); print n < 6 ? 6 : n }')
start=$(now)
"$BUILD/arena-eval" --series "$count" --games "$GAMES" --jobs 2 --seed 1 >/dev/null 2>&1
eval_rate=$(per_hour "$count" "$(awk -v a="$start" -v b="$(now)" 'BEGIN { print b - a }')")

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

printf '%-58s %s\n' "arena-server figures ($GAMES games a series, $WINDOW s windows, $(nproc) cores)" ""
printf '%-58s %s\n' "ladder, 2 workers: series an hour" "$quiet"
printf '%-58s %s\n' "arena-eval, 2 jobs, same bots and games: series an hour" "$eval_rate"
printf '%-58s %s\n' "ladder with $CLIENTS readers: series an hour" "$busy"
printf '%-58s %s\n' "$CLIENTS readers of /api/leaderboard: answers, errors" "$answers, $errors"
printf '%-58s %s\n' "  latency: median, 99th percentile" "$p50, $p99"
printf '%-58s %s\n' "upload of the C example: ranked after" "${ranked:--} s"
printf '%-58s %s\n' "  its first rated series done after" "${first:--} s"
