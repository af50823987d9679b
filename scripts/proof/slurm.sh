#!/usr/bin/env bash
# arena-eval and the league on a real Slurm cluster of one node on this machine: munge with a
# key made here, slurmctld and slurmd on loopback with two CPUs (scripts/slurm/local-cluster.sh).
# - arena-eval of 16 series as 4 array tasks and a dependent merge, against one local run of
#   the same seeds: the table and the JSON must be equal;
# - a league of 8 entrants with --slurm, against the same league run locally: the same
#   final leaderboard.
# Every daemon it started is stopped at the end, also when a step fails.
#
#   scripts/proof/slurm.sh        (environment: SLURM_BUILD, default build)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${SLURM_BUILD:-$ROOT/build}
source scripts/slurm/local-cluster.sh

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target arena-eval arena-seat-init beanpicker >/dev/null
if cmake --build "$BUILD" --target help | grep -q 'arena-league'; then
  cmake --build "$BUILD" -j"$(nproc)" --target arena-league >/dev/null
fi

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
if [ -x "$BUILD/arena-league" ]; then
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
  league=(--seed 11 --max-series 16 --games 4 --move-ms 20000 --start-ms 60000)
  mkdir -p "$WORK/league"
  (cd "$WORK/league" && "$BUILD/arena-league" "$WORK/entrants.txt" "${league[@]}" --slurm --journal "$WORK/league/journal" \
     --json "$WORK/league/cluster.json" > "$WORK/league/cluster.txt" 2>&1) || failed=1
  "$BUILD/arena-league" "$WORK/entrants.txt" "${league[@]}" --json "$WORK/league/local.json" > "$WORK/league/local.txt" 2>&1 || failed=1
  board() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(json.dumps(d.get("leaderboard", d), sort_keys=True))' "$1"; }
  if [ "$failed" -eq 0 ] && [ "$(board "$WORK/league/cluster.json")" = "$(board "$WORK/league/local.json")" ]; then
    echo "== the league on the cluster: 8 entrants, the same leaderboard as a local run"
    grep -E '^ *[0-9]+ ' "$WORK/league/cluster.txt" | head -8
  else
    echo "== the league on the cluster differs from the local run or failed:"
    tail -20 "$WORK/league/cluster.txt" "$WORK/league/local.txt"
    failed=1
  fi
fi
exit "$failed"
