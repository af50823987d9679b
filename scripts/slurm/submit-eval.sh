#!/usr/bin/env bash
# Runs arena-eval on a Slurm cluster: N shards as one job array, then the merge as a job
# that starts once every shard has finished well. Prints the job numbers; with --wait it
# waits for the merge and prints the table.
#
#   scripts/slurm/submit-eval.sh [--shards N] [--partition P] [--wait] OUT -- [ARENA-EVAL OPTIONS...]
#
# OUT is a folder on a file system every node shares: the shards' records, OUT/merged.json
# and the table OUT/table.txt end up there. The options must include --seed S.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${ARENA_EVAL:-$(cd "$here/../.." && pwd)/build/arena-eval}
shards=4
partition=()
wait=0
while [ $# -gt 0 ]; do
  case $1 in
    --shards) shards=$2; shift 2 ;;
    --partition) partition=(--partition "$2"); shift 2 ;;
    --wait) wait=1; shift ;;
    --) shift; break ;;
    *) out=$1; shift ;;
  esac
done
: "${out:?usage: submit-eval.sh [--shards N] [--partition P] [--wait] OUT -- [ARENA-EVAL OPTIONS...]}"
mkdir -p "$out"
out=$(cd "$out" && pwd)
array=$(sbatch --parsable "${partition[@]}" --array="1-$shards" --output="$out/shard-%a.out" \
  "$here/arena-eval.sbatch" "$out" "$program" "$@")
wait_flag=()
[ "$wait" -eq 1 ] && wait_flag=(--wait)
merge=$(sbatch --parsable "${partition[@]}" "${wait_flag[@]}" --dependency="afterok:$array" --output="$out/merge.out" \
  "$here/arena-eval-merge.sbatch" "$out" "$program" "$shards")
echo "shards: job $array (tasks 1-$shards); merge: job ${merge%%;*}; results in $out"
if [ "$wait" -eq 1 ]; then
  if [ ! -s "$out/table.txt" ]; then
    echo "the merge did not finish; see $out/merge.out and $out/shard-*.out" >&2
    exit 1
  fi
  cat "$out/table.txt"
fi
