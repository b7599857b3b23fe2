#!/usr/bin/env bash
# Submits a Gatekit screen to Slurm as N shards (an array job, one shard per
# task) and the merge after them (--dependency=afterok), and prints the two
# job ids. The result is OUTDIR/screen.tsv; each shard's part stays in
# OUTDIR/part-I.tsv, and a failed task re-submitted alone goes on from it.
#   tools/slurm/submit_screen.sh -n N -d OUTDIR [-c CPUS] [-g GATEKIT] [-s 'SBATCH OPTIONS']
#                                MODEL [SCREEN OPTION]...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
shards="" outdir="" cpus=1 gatekit="$(command -v Gatekit || true)" extra=""
while getopts "n:d:c:g:s:" option; do
  case "$option" in
    n) shards="$OPTARG" ;;
    d) outdir="$OPTARG" ;;
    c) cpus="$OPTARG" ;;
    g) gatekit="$OPTARG" ;;
    s) extra="$OPTARG" ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ -z "$shards" ] || [ -z "$outdir" ] || [ -z "$gatekit" ] || [ "$#" -lt 1 ]; then
  echo "usage: $0 -n N -d OUTDIR [-c CPUS] [-g GATEKIT] [-s 'SBATCH OPTIONS'] MODEL [SCREEN OPTION]..." >&2
  exit 2
fi
mkdir -p "$outdir"
outdir="$(cd "$outdir" && pwd)"
gatekit="$(cd "$(dirname "$gatekit")" && pwd)/$(basename "$gatekit")"
model="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
shift
# shellcheck disable=SC2086 # the extra sbatch options are words
array=$(sbatch --parsable $extra --chdir="$outdir" --array="1-$shards" --cpus-per-task="$cpus" \
  "$here/screen_shard.sbatch" "$gatekit" "$outdir" "$model" "$@")
array="${array%%;*}"
# shellcheck disable=SC2086
merge=$(sbatch --parsable $extra --chdir="$outdir" --dependency="afterok:$array" \
  "$here/screen_merge.sbatch" "$gatekit" "$outdir" "$shards")
echo "${array} ${merge%%;*}"
