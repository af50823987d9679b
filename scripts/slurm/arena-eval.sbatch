#!/usr/bin/env bash
# One shard of an arena-eval run as a task of a Slurm job array: task K of N plays the K-th
# of N even parts of the seeds and writes its record to OUT/shard-K.json. Submit it with
# scripts/slurm/submit-eval.sh, which also queues the merge as a job that waits for every
# shard; or by hand:
#
#   sbatch --array=1-8 scripts/slurm/arena-eval.sbatch OUT ARENA-EVAL [OPTIONS...]
#
# ARENA-EVAL is the path of the program on the nodes (a shared folder); OPTIONS are those of
# any arena-eval run (--series, --seed, --seat, --games, ...). --seed is needed: every
# shard must play its part of the same seeds. One shard uses the CPUs Slurm gives its task.
#SBATCH --job-name=arena-eval
#SBATCH --output=%x-%A_%a.out
set -euo pipefail
out=$1
program=$2
shift 2
task=${SLURM_ARRAY_TASK_ID:?run as a job array: sbatch --array=1-N}
count=${SLURM_ARRAY_TASK_COUNT:?run as a job array: sbatch --array=1-N}
mkdir -p "$out"
exec "$program" "$@" --jobs "${SLURM_CPUS_ON_NODE:-1}" --shard "$task/$count" --json "$out/shard-$task.json"
