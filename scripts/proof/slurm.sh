#!/usr/bin/env bash
# arena-eval and the league on a real Slurm cluster of one node on this machine: munge with a
# key made here, slurmctld and slurmd on loopback with two CPUs (scripts/slurm/local-cluster.sh).
# - arena-eval of 16 series as 4 array tasks and a dependent merge, against one local run of
#   the same seeds: the table and the JSON must be equal;
# - a league of 8 entrants with --slurm, against the same league run locally: the same
#   final leaderboard; also when the run is killed with SIGKILL and resumed;
# - Ctrl-C typed on the terminal while a task's program runs cancels the job and ends the program; an unknown
#   partition is refused before anything is written;
# - arena-server --slurm: an uploaded C bot is built, validated and ranked, and the ladder's
#   series are played as job arrays.
# Every daemon it started is stopped at the end, also when a step fails.
#
#   scripts/proof/slurm.sh        (environment: SLURM_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${SLURM_BUILD:-$ROOT/build}
source scripts/slurm/local-cluster.sh

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target arena-eval arena-league arena-server arena-seat-init beanpicker >/dev/null

# The cluster's folders are shared by "every node" because there is one: any folder works.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/arena-slurm.XXXXXX")
cleanup() { cluster_stop "$WORK/cluster"; rm -rf "$WORK"; }
trap cleanup EXIT
cluster_start "$WORK/cluster"
echo "== cluster: $(sinfo -h -o '%P %D nodes, %c CPUs, %t')"

failed=0
# --- arena-eval: 16 series in 4 shards, merged, against one local run ------------------
options=(--series 16 --seed 300 --games 8 --seat "3=$BUILD/examples/beanpicker" --move-ms 20000 --start-ms 60000)
ARENA_EVAL="$BUILD/arena-eval" scripts/slurm/submit-eval.sh --shards 4 --wait "$WORK/eval" -- "${options[@]}" \
  > "$WORK/eval-submit.txt"
"$BUILD/arena-eval" "${options[@]}" --json "$WORK/local.json" > "$WORK/local.txt"
table() { grep -E '^ +[1-8]  |^Best|^Points' "$1"; }
if cmp -s "$WORK/eval/merged.json" "$WORK/local.json" && diff <(table "$WORK/eval/table.txt") <(table "$WORK/local.txt") >/dev/null; then
  echo "== arena-eval on the cluster: 16 series in 4 array tasks, merged: the same table and JSON as one local run"
  table "$WORK/eval/table.txt"
else
  echo "== arena-eval on the cluster differs from the local run:"
  diff "$WORK/eval/table.txt" "$WORK/local.txt" || true
  diff <(head -c 3000 "$WORK/eval/merged.json") <(head -c 3000 "$WORK/local.json") | head -20 || true
  cat "$WORK/eval/merge.out" "$WORK/eval/shard-1.out" 2>/dev/null | tail -20
  failed=1
fi

# --- the league: 8 entrants on the cluster against a local run --------------------------
cat > "$WORK/entrants.txt" <<ENTRANTS
# Eight entrants: the four built-ins, the C example, and seat-independent copies.
Brambloq = @brambloq
Zentrax = @zentrax
biflak = @biflak
Bystry Vorn = @bystry-vorn
Beanpicker = $BUILD/examples/beanpicker
Beanpicker 2 = $BUILD/examples/beanpicker
Brambloq 2 = @brambloq
biflak 2 = @biflak
ENTRANTS
league=(--seed 11 --max-series 16 --games 12 --move-ms 20000 --start-ms 60000)
mkdir -p "$WORK/league"
board() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(json.dumps(d["leaderboard"], sort_keys=True))' "$1"; }
ours() { squeue -h -o '%j %T' | grep '^arena-league-' || true; }
# Nothing of a league may stay: its jobs, an sbatch waiting for them, a program of a task.
nothing_left() {
  local what=$1 i
  for i in $(seq 1 300); do
    if [ -z "$(ours)" ] && ! pgrep -f 'sbatch --parsable --wait --job-name=arena-league' >/dev/null \
       && ! pgrep -f 'sleep 86399' >/dev/null; then return 0; fi
    sleep 0.2
  done
  echo "== $what: left behind:"; ours; pgrep -af 'sbatch|sleep 86399' || true
  return 1
}
"$BUILD/arena-league" "$WORK/entrants.txt" "${league[@]}" --json "$WORK/league/local.json" > "$WORK/league/local.txt" 2>&1 || failed=1
(cd "$WORK/league" && "$BUILD/arena-league" "$WORK/entrants.txt" "${league[@]}" --slurm --journal "$WORK/league/journal" \
   --json "$WORK/league/cluster.json" > "$WORK/league/cluster.txt" 2>&1) || failed=1
if [ "$failed" -eq 0 ] && [ "$(board "$WORK/league/cluster.json")" = "$(board "$WORK/league/local.json")" ] \
   && grep -q 'on Slurm, job arrays of up to 8 tasks' "$WORK/league/cluster.txt" && nothing_left "the league"; then
  echo "== the league on the cluster: 8 entrants, 16 series as job arrays of a round, the same leaderboard as a local run"
  grep -E '^ +[0-9]+  ' "$WORK/league/cluster.txt" | head -8
else
  echo "== the league on the cluster differs from the local run or failed:"
  tail -20 "$WORK/league/cluster.txt" "$WORK/league/local.txt"
  failed=1
fi

# The same league started anew in the same folder (its journal removed, as after changing
# a program): every series is played again, none taken from the reports of the first run.
rm "$WORK/league/journal"
"$BUILD/arena-league" "$WORK/entrants.txt" "${league[@]}" --slurm --journal "$WORK/league/journal" \
  --json "$WORK/league/again.json" > "$WORK/league/again.txt" 2>&1 || failed=1
if [ "$(board "$WORK/league/again.json")" = "$(board "$WORK/league/local.json")" ] \
   && [ -e "$WORK/league/journal.slurm/batch-0.2.txt" ] && [ -e "$WORK/league/journal.slurm/batch-8.2.txt" ]; then
  echo "== started anew in the same folder: every series played again (batch-0.2, batch-8.2), the same leaderboard"
else
  echo "== started anew in the same folder: old reports taken, or another leaderboard:"; ls "$WORK/league/journal.slurm"; failed=1
fi

# Killed (SIGKILL) while an array runs, then resumed: the same leaderboard, nothing left.
"$BUILD/arena-league" "$WORK/entrants.txt" "${league[@]}" --slurm --journal "$WORK/league/killed" \
  > "$WORK/league/killed.txt" 2>&1 &
pid=$!
# Waits for two records while the league runs, however slowly a loaded machine starts it.
while kill -0 "$pid" 2>/dev/null; do
  [ "$(cat "$WORK/league/killed" 2>/dev/null | wc -l)" -ge 3 ] && break
  sleep 0.1
done
kill -9 "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
if [ ! -f "$WORK/league/killed" ]; then
  echo "== the league to be killed ended before its journal had a record:"; cat "$WORK/league/killed.txt"; exit 1
fi
played=$(( $(wc -l < "$WORK/league/killed") - 1 ))
# Killed in the first round (its array batch-0): the resumed run must take that round's
# reports and submit only the second round (batch-8), not the rest of the first again.
# The killed run's array plays on: let it end, so every report of its round is there.
for i in $(seq 1 600); do
  [ -z "$(ours)" ] && break
  sleep 0.2
done
"$BUILD/arena-league" "$WORK/entrants.txt" "${league[@]}" --slurm --journal "$WORK/league/killed" --resume \
  --json "$WORK/league/resumed.json" > "$WORK/league/resumed.txt" 2>&1 || failed=1
if [ "$(board "$WORK/league/resumed.json" 2>/dev/null)" = "$(board "$WORK/league/local.json")" ] \
   && grep -q '^Resumed from' "$WORK/league/resumed.txt" && [ "$(cd "$WORK/league/killed.slurm" && echo batch-*.txt)" = "batch-0.txt batch-8.txt" ] \
   && nothing_left "resume"; then
  echo "== killed with SIGKILL after $played of 16 series, resumed on the cluster: the reports its array left taken, none played again; the same leaderboard as the local run"
else
  echo "== the resumed league differs or failed:"; tail -20 "$WORK/league/resumed.txt"; failed=1
fi

# Ctrl-C typed on the league's terminal while a task's program runs: exit 130, the job
# cancelled, the program gone.
sed 's/^Beanpicker 2 = .*/Sleeper = sleep 86399/' "$WORK/entrants.txt" > "$WORK/sleeper.txt"
# The tasks' programs work in temporary folders of the node: a cancelled task removes its own.
folders() { find "${TMPDIR:-/tmp}" -maxdepth 1 -name 'arena-eval-*' | sort; }
before=$(folders)
status=0
running=$(python3 scripts/proof/ctrl_c_on_tty.py "$WORK/league/stopped.txt" 'sleep 86399' \
  "$BUILD/arena-league" "$WORK/sleeper.txt" --seed 11 --games 1 --start-ms 600000 --hang-ms 600000 --slurm \
  --journal "$WORK/league/stopped") || status=$?
if [ "$running" = seen ] && [ "$status" -eq 130 ] && grep -q 'Interrupted: the leaderboard holds' "$WORK/league/stopped.txt" && nothing_left "Ctrl-C" \
   && [ "$(folders)" = "$before" ]; then
  echo "== Ctrl-C on the terminal during a task: exit 130, its job cancelled, its program ended, its folders removed"
else
  echo "== Ctrl-C on the terminal during a task: status $status, program $running; folders left:"
  comm -13 <(echo "$before") <(folders); tail -5 "$WORK/league/stopped.txt"; failed=1
fi

# A task that cannot seat its programs fails its series alone, as a local worker does.
status=0
"$BUILD/arena-league" "$WORK/entrants.txt" --seed 3 --max-series 2 --games 1 --seat-dirs /proc/nope --slurm \
  --journal "$WORK/league/broken" --json "$WORK/league/broken.json" > "$WORK/league/broken.txt" 2>&1 || status=$?
"$BUILD/arena-league" "$WORK/entrants.txt" --seed 3 --max-series 2 --games 1 --seat-dirs /proc/nope \
  --json "$WORK/league/broken-local.json" > /dev/null 2>&1 || true
log=$(sed -n 's/^Series 0 (seed 3) failed: exit status 3 (see \(.*\))$/\1/p' "$WORK/league/broken.txt" | sed 's/-N\.log$/-0.log/')
if [ "$status" -eq 1 ] && [ -n "$log" ] && grep -q 'cannot make the folder /proc/nope' "$log" \
   && [ "$(board "$WORK/league/broken.json")" = "$(board "$WORK/league/broken-local.json")" ]; then
  echo "== a task that fails: its series alone fails (\"$(grep '^Series 0' "$WORK/league/broken.txt")\"), as locally"
else
  echo "== a task that fails: status $status"; cat "$WORK/league/broken.txt"; failed=1
fi

# A partition the cluster does not have: refused with sbatch's words before the journal is made.
status=0
"$BUILD/arena-league" "$WORK/entrants.txt" --slurm --partition nosuch --journal "$WORK/league/none" 2> "$WORK/league/none.err" || status=$?
if [ "$status" -eq 2 ] && grep -q 'invalid partition' "$WORK/league/none.err" && [ ! -e "$WORK/league/none" ]; then
  echo "== an unknown partition: exit 2, \"$(cat "$WORK/league/none.err")\""
else
  echo "== an unknown partition: status $status"; cat "$WORK/league/none.err"; failed=1
fi
# --- arena-server with its builds and series on the cluster ------------------------------
mkdir -p "$WORK/server/bot"
cp examples/c/bot.c "$WORK/server/bot/"
tar czf "$WORK/server/bot.tar.gz" -C "$WORK/server/bot" .
"$BUILD/arena-server" --data "$WORK/server/data" --listen 127.0.0.1:0 --workers 2 --games 2 --slurm \
  > "$WORK/server/out.txt" 2> "$WORK/server/err.txt" &
server=$!
port=""
for _ in $(seq 3000); do
  port=$(sed -n 's|.*answers on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$WORK/server/out.txt")
  [ -n "$port" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
token=$("$BUILD/arena-server" admin "$WORK/server/data" add-entrant Alice | head -n 1)
curl -s -X PUT -H "Authorization: Bearer $token" --data-binary @"$WORK/server/bot.tar.gz" \
  "http://127.0.0.1:$port/api/bot?language=c" > /dev/null
status=""
for _ in $(seq 6000); do
  status=$(curl -s -H "Authorization: Bearer $token" "http://127.0.0.1:$port/api/me" | sed -n 's/.*"status":"\([a-z]*\)".*/\1/p')
  [ "$status" = ranked ] || [ "$status" = rejected ] && break
  sleep 0.1
done
series=$( (curl -s "http://127.0.0.1:$port/api/me/series" -H "Authorization: Bearer $token" | grep -o '"kind":"ladder"' || true) | wc -l)
arrays=$(find "$WORK/server/data/slurm" -maxdepth 1 -name 'batch-*.job' 2>/dev/null | wc -l)
kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true
if [ "$status" = ranked ] && [ "$arrays" -gt 0 ]; then
  echo "== arena-server --slurm: the upload ranked, $series ladder series of it so far, $arrays job arrays"
else
  echo "== arena-server --slurm: status \"$status\", $arrays job arrays"; tail -n 20 "$WORK/server/err.txt"; failed=1
fi
exit "$failed"
