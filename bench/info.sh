#!/usr/bin/env bash
# Times `Gatekit info` and `Gatekit stg` and prints the seconds and the peak
# memory of each run: info on generated models of 10^4 and 10^6 nodes (the
# model of gatekit_import_export.sh: two to four regulators per node, 1% free
# inputs), on a two-way chain of 10^6 nodes (one component of a million
# nodes with few loops, where the loop search runs into its step limit), and
# on every model of MODELS_DIR and its large/ folder; stg on the corpus
# models of 11 and 12 nodes under both updates. Not part of the build or of
# ctest.
#
#   bench/info.sh BUILD_DIR [MODELS_DIR]
set -euo pipefail
build=$(realpath "${1:?usage: info.sh BUILD_DIR [MODELS_DIR]}")
models=${2:-$(dirname "$0")/../../shared/models}
gatekit=$build/gatekit/Gatekit
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

generated() {
  awk -v n="$1" 'BEGIN {
    srand(7); print "targets, factors"
    defined = int(n * 0.99)
    for (i = 1; i <= defined; i++) {
      k = 2 + int(rand() * 3); f = ""
      for (j = 1; j <= k; j++) {
        r = 1 + int(rand() * n); lit = (rand() < 0.3 ? "!" : "") "Gene_" r
        f = f (j == 1 ? "" : (j % 2 == 0 ? " & " : " | ")) lit
      }
      print "Gene_" i ", " (rand() < 0.2 ? "!(" f ")" : f)
    }
  }'
}
generated 10000 > "$work/random-1e4.bnet"
generated 1000000 > "$work/random-1e6.bnet"
awk 'BEGIN { n = 1000000; print "x1, x2"
  for (i = 2; i < n; i++) print "x" i ", x" i - 1 " | x" i + 1; print "x" n ", x" n - 1 }' > "$work/chain-1e6.bnet"

# One line: the seconds, the peak memory, what the run was.
timed() {
  local label=$1
  shift
  /usr/bin/time -o "$work/measured" -f "%e %M" "$@" > /dev/null 2>&1 || echo "$label: status $?"
  read -r seconds kib < "$work/measured"
  printf '%8s s %8d KiB  %s\n' "$seconds" "$kib" "$label"
}

for model in "$work"/*.bnet "$models"/*.bnet "$models"/large/*.bnet; do
  [ -r "$model" ] || continue
  timed "info $(basename "$model")" "$gatekit" info "$model"
done
for model in "$models"/*.bnet; do
  nodes=$("$gatekit" info "$model" --format tsv | awk -F'\t' '$1 == "nodes" { print $2 }')
  [ "$nodes" -ge 11 ] && [ "$nodes" -le 12 ] || continue
  for update in sync async; do timed "stg $(basename "$model") --update $update" "$gatekit" stg "$model" --update $update --quiet; done
done
