#!/usr/bin/env bash
# Gatekit attractors --update async on every corpus model with every free
# input held at 1 (--fix NAME=1 for each `free_input` row of `Gatekit info
# --format tsv`), the way published attractor benchmarks run them: this
# build and a second one (main's, for the side-by-side table) on the same
# model one after the other, each at most LIMIT seconds; the rows of both are
# compared byte for byte. Prints one tab-separated line per model:
# model, seconds, status, summary (this build), seconds, status (the other),
# and whether the rows agree.
#   bench/attractors_inputs_fixed.sh NEW_GATEKIT OLD_GATEKIT [MODELS_DIR] [LIMIT]
set -uo pipefail
new="$1" old="$2"
models="${3:-$(cd "$(dirname "$0")/../.." && pwd)/shared/models}"
limit="${4:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for model in "$models"/*.bnet; do
  name="$(basename "$model" .bnet)"
  fixes=()
  while IFS=$'\t' read -r kind node; do
    [ "$kind" = free_input ] && fixes+=(--fix "$node=1")
  done < <("$new" info "$model" --format tsv 2>/dev/null)
  line="$name"
  for which in new old; do
    gatekit="${!which}"
    start=$(date +%s.%N)
    status=0
    timeout "$limit" "$gatekit" attractors "$model" --update async --quiet "${fixes[@]}" \
      >"$work/$which.out" 2>"$work/err" || status=$?
    seconds=$(echo "$(date +%s.%N) - $start" | bc)
    line+=$(printf '\t%.2f\t%s' "$seconds" "$status")
    [ "$which" = new ] && line+=$'\t'"$(head -1 "$work/err" | sed 's/ in [0-9.]* s$//')"
  done
  if cmp -s "$work/new.out" "$work/old.out"; then line+=$'\tsame'; else line+=$'\tdiffer'; fi
  rm -f "$work"/*.out
  echo "$line"
done
