#!/usr/bin/env bash
# The merge after the shards of scripts/slurm/arena-eval.sbatch: the table of all shards in
# OUT/table.txt and the record of all of them in OUT/merged.json, equal to one run over the
# same seeds.
#
#   sbatch --dependency=afterok:SHARDS scripts/slurm/arena-eval-merge.sbatch OUT ARENA-EVAL N
#SBATCH --job-name=arena-eval-merge
#SBATCH --output=%x-%j.out
set -euo pipefail
out=$1
program=$2
count=$3
files=()
for k in $(seq 1 "$count"); do files+=("$out/shard-$k.json"); done
exec "$program" --merge "${files[@]}" --json "$out/merged.json" > "$out/table.txt"
