#!/usr/bin/env bash
# Times Graphviz dot on the pictures of every real model (.bnet) of the
# shared models folder: the model's interactions (--format dot --form model)
# and the AND-NOT network (--format dot), each laid out once with
# `dot -Tsvg` under a time limit (60 s, or DOT_LIMIT). Prints one line per
# model, slowest model pictures last. Not part of the build or of ctest.
#
#   bench/dot_layout.sh BUILD_DIR [MODELS_DIR]
set -euo pipefail
build=$(realpath "${1:?usage: dot_layout.sh BUILD_DIR [MODELS_DIR]}")
models=$(realpath "${2:-$(dirname "$0")/../../shared/models}")
limit=${DOT_LIMIT:-60}
gatekit=$build/gatekit/Gatekit
gatewright=$build/builder/Gatewright
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Seconds of one layout, or ">LIMIT" when dot runs past the limit.
layout() {
  local start end
  start=$(date +%s.%N)
  if timeout "$limit" dot -Tsvg "$1" -o /dev/null 2> /dev/null; then
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", b - a }'
  else
    echo ">$limit"
  fi
}

echo "model-picture network-picture edges(model) edges(network) model"
for model in "$models"/*.bnet; do
  "$gatekit" import "$model" --map map > input
  "$gatewright" < input > report
  "$gatekit" export --map map --report report --log Gatewright.log --format dot --form model > model.dot
  "$gatekit" export --map map --report report --log Gatewright.log --format dot > network.dot
  echo "$(layout model.dot) $(layout network.dot) $(grep -c -- '->' model.dot) $(grep -c -- '->' network.dot)" \
       "$(basename "$model" .bnet)"
done | sort -n
