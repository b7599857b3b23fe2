#!/usr/bin/env bash
# The merge step of a sharded Gatekit screen: puts OUTDIR/part-1.tsv ...
# part-N.tsv together into OUTDIR/screen.tsv, byte for byte the screen run
# whole. submit_screen.sh submits it with --dependency=afterok on the array.
#   sbatch screen_merge.sbatch GATEKIT OUTDIR N
#SBATCH --job-name=screen-merge
#SBATCH --cpus-per-task=1
#SBATCH --output=%x-%j.out
set -euo pipefail
gatekit="$1" outdir="$2" count="$3"
parts=()
for ((i = 1; i <= count; i++)); do parts+=("$outdir/part-$i.tsv"); done
exec "$gatekit" screen --merge "${parts[@]}" -o "$outdir/screen.tsv"
