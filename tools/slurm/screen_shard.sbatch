#!/usr/bin/env bash
# One shard of a Gatekit screen per task of a Slurm array job: task I of an
# array of N (--array=1-N) writes part I of N into OUTDIR/part-I.tsv. A task
# run again (a node that died, a time limit) goes on from the rows its part
# already holds. submit_screen.sh submits it with the merge step after it.
#   sbatch --array=1-N screen_shard.sbatch GATEKIT OUTDIR MODEL [SCREEN OPTION]...
#SBATCH --job-name=screen
#SBATCH --cpus-per-task=1
#SBATCH --output=%x-%A_%a.out
set -euo pipefail
gatekit="$1" outdir="$2" model="$3"
shift 3
: "${SLURM_ARRAY_TASK_ID:?run this as an array job: sbatch --array=1-N}"
count="${SLURM_ARRAY_TASK_COUNT:-$SLURM_ARRAY_TASK_MAX}"
part="$outdir/part-$SLURM_ARRAY_TASK_ID.tsv"
resume=()
[ -s "$part" ] && resume=(--resume "$part")
exec "$gatekit" screen "$model" "$@" --shard "$SLURM_ARRAY_TASK_ID/$count" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --quiet "${resume[@]}" -o "$part"
