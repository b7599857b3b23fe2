#!/usr/bin/env bash
# Runs every real model in the shared models folder through Gatewright and
# Gatescribe: each .bnet file is turned into x-numbered input by
# tools/bnet_to_network.awk, and both programs read it in a fresh directory.
# Fails when a program ends by a signal, runs past the time limit, or ends
# with a status outside the documented ones; skips (status 77) when the
# models folder is absent. The ctest corpus.models (tests/corpus/) calls it:
#
#   tools/corpus_run.sh GATEWRIGHT GATESCRIBE [MODELS_DIR]
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
gatewright=${1:?usage: corpus_run.sh GATEWRIGHT GATESCRIBE [MODELS_DIR]}
gatescribe=${2:?usage: corpus_run.sh GATEWRIGHT GATESCRIBE [MODELS_DIR]}
models=${3:-$here/../../shared/models}
limit=${CORPUS_TIME_LIMIT:-300}
for exe in "$gatewright" "$gatescribe"; do
  [ -x "$exe" ] || { echo "corpus_run.sh: $exe is not a program" >&2; exit 2; }
done
# The programs run in a directory of their own.
gatewright=$(realpath "$gatewright")
gatescribe=$(realpath "$gatescribe")

shopt -s nullglob
files=("$models"/*.bnet)
if [ ! -d "$models" ] || [ "${#files[@]}" -eq 0 ]; then
  echo "corpus_run.sh: no models in $models, skipped"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The exit statuses each program documents; anything else is a fault.
documented() {
  case "$1:$2" in
    Gatewright:0|Gatewright:1|Gatewright:2|Gatewright:3|Gatewright:4|Gatewright:5|Gatewright:6) return 0 ;;
    Gatescribe:0|Gatescribe:1|Gatescribe:2|Gatescribe:5|Gatescribe:6) return 0 ;;
  esac
  return 1
}

failed=0
passed=0
for model in "${files[@]}"; do
  name=$(basename "$model" .bnet)
  dir="$work/$name"
  mkdir -p "$dir"
  awk -f "$here/bnet_to_network.awk" "$model" > "$dir/network.txt"
  for program in Gatewright Gatescribe; do
    exe=$gatewright
    [ "$program" = Gatescribe ] && exe=$gatescribe
    start=$(date +%s.%N)
    (cd "$dir" && exec timeout -s KILL "$limit" "$exe" < network.txt > "$program.out" 2> "$program.err")
    status=$?
    seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
    if [ "$status" -eq 137 ] && awk -v t="$seconds" -v l="$limit" 'BEGIN { exit !(t >= l) }'; then
      echo "FAIL $name: $program ran past ${limit} s"
      failed=$((failed + 1))
    elif [ "$status" -gt 128 ]; then
      echo "FAIL $name: $program ended by signal $((status - 128)) after ${seconds} s"
      failed=$((failed + 1))
    elif ! documented "$program" "$status"; then
      echo "FAIL $name: $program ended with undocumented status $status"
      failed=$((failed + 1))
    else
      echo "ok   $name: $program status $status in ${seconds} s"
      passed=$((passed + 1))
    fi
    if [ "$status" -ne 0 ] && [ -s "$dir/$program.err" ]; then
      echo "     $(head -c 200 "$dir/$program.err" | head -1)"
    fi
  done
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
