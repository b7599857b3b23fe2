#!/usr/bin/env bash
# Runs every real model of the shared models folder (.bnet) through the
# programs as a user runs them, each model in a folder of its own: Gatekit
# import, Gatewright and Gatescribe on import's output, then Gatekit check on
# each program's result. Every model that import reads (.bnet, .booleannet
# and .sbml) also goes through export in each format and form and through
# Gatekit convert, which must write the same bytes as the three steps, and
# the same map, report and log. Fails when a program ends by a signal, runs
# past the time limit or ends with a status outside the documented ones,
# when import turns a model away, when check does not prove a result, or
# when convert differs from the steps; skips (status 77) when the models
# folder is absent. The models run side by side, CORPUS_JOBS at a time (4 by
# default); the time limit holds for each step. The ctest corpus.models
# (tests/corpus/) calls it with WORK_DIR, where the folders stay for the
# Gatekit corpus tests: per .bnet model network.txt and names.map (import),
# Gatewright.out, Gatewright.log and Gatescribe.out (BooleanNet models in
# booleannet/, SBML-qual models in sbml/).
#
#   tools/corpus_run.sh GATEKIT GATEWRIGHT GATESCRIBE [MODELS_DIR [WORK_DIR]]
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
usage="usage: corpus_run.sh GATEKIT GATEWRIGHT GATESCRIBE [MODELS_DIR [WORK_DIR]]"
gatekit=${1:?$usage}
gatewright=${2:?$usage}
gatescribe=${3:?$usage}
models=${4:-$here/../../shared/models}
limit=${CORPUS_TIME_LIMIT:-300}
for exe in "$gatekit" "$gatewright" "$gatescribe"; do
  [ -x "$exe" ] || { echo "corpus_run.sh: $exe is not a program" >&2; exit 2; }
done
# The programs run in a folder of their own.
gatekit=$(realpath "$gatekit")
gatewright=$(realpath "$gatewright")
gatescribe=$(realpath "$gatescribe")

shopt -s nullglob
files=("$models"/*.bnet)
if [ ! -d "$models" ] || [ "${#files[@]}" -eq 0 ]; then
  echo "corpus_run.sh: no models in $models, skipped"
  exit 77
fi
models=$(realpath "$models")
files=("$models"/*.bnet)

if [ $# -ge 5 ]; then
  work=$5
  rm -rf "$work" && mkdir -p "$work" || exit 2
  work=$(realpath "$work")
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi

# The exit statuses each filter documents; anything else is a fault.
documented() {
  case "$1:$2" in
    Gatewright:0|Gatewright:1|Gatewright:2|Gatewright:3|Gatewright:4|Gatewright:5|Gatewright:6) return 0 ;;
    Gatescribe:0|Gatescribe:1|Gatescribe:2|Gatescribe:5|Gatescribe:6) return 0 ;;
  esac
  return 1
}

failed=0
passed=0
# Runs one step in the model's folder and reports it: NAME LABEL INPUT OUTPUT
# ERRORS COMMAND... A filter may end with any status it documents; every
# Gatekit step must end with 0. Leaves the status in $status.
step() {
  local name=$1 label=$2 input=$3 output=$4 errors=$5
  shift 5
  local start seconds
  start=$(date +%s.%N)
  (cd "$dir" && exec timeout -s KILL "$limit" "$@" < "$input" > "$output" 2> "$errors")
  status=$?
  seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
  local fault=""
  if [ "$status" -eq 137 ] && awk -v t="$seconds" -v l="$limit" 'BEGIN { exit !(t >= l) }'; then
    fault="ran past ${limit} s"
  elif [ "$status" -gt 128 ]; then
    fault="ended by signal $((status - 128)) after ${seconds} s"
  elif [[ $label == Gatekit* ]]; then
    [ "$status" -eq 0 ] || fault="ended with status $status"
  elif ! documented "$label" "$status"; then
    fault="ended with undocumented status $status"
  fi
  if [ -n "$fault" ]; then
    echo "FAIL $name: $label $fault"
    failed=$((failed + 1))
  else
    echo "ok   $name: $label status $status in ${seconds} s"
    passed=$((passed + 1))
  fi
  if [ "$status" -ne 0 ]; then
    for shown in "$dir/$errors" "$dir/$output"; do
      [ -s "$shown" ] && echo "     $(head -c 200 "$shown" | head -1)" && break
    done
  fi
}

# Fails the model unless file $2 and file $3 of its folder are the same.
same() {
  if cmp -s "$dir/$2" "$dir/$3"; then
    echo "ok   $1: $3 is $2"
    passed=$((passed + 1))
  else
    echo "FAIL $1: $3 differs from $2"
    failed=$((failed + 1))
  fi
}

# Export in each format and form from import's and Gatewright's files in the
# model's folder, and convert of MODEL, which must give the same bytes; the
# first convert also writes the files between the steps. A choice is FORMAT
# (the network form) or FORMAT/model.
convert_matches() {
  local name=$1 model=$2 choice format form file between
  between=(--map convert.map --report convert.report --log convert.log)
  for choice in bnet sif dot aag aig sbml bnet/model sif/model dot/model sbml/model; do
    format=${choice%/*}
    form=network
    [ "$choice" = "$format" ] || form=${choice#*/}
    file=$format
    [ "$form" = network ] || file=$form.$format
    step "$name" "Gatekit export $choice" /dev/null "export.$file" export.err \
      "$gatekit" export --map names.map --report Gatewright.out --log Gatewright.log --format "$format" \
      --form "$form"
    [ "$status" -eq 0 ] || continue
    step "$name" "Gatekit convert $choice" /dev/null "convert.$file" convert.err \
      "$gatekit" convert "$model" --quiet --format "$format" --form "$form" "${between[@]}"
    [ "$status" -eq 0 ] || continue
    same "$name" "export.$file" "convert.$file"
    if [ "${#between[@]}" -gt 0 ]; then
      same "$name" names.map convert.map
      same "$name" Gatewright.out convert.report
      same "$name" Gatewright.log convert.log
      between=()
    fi
  done
}

# One .bnet model: import, both filters and check on each, then export and
# convert.
bnet_model() {
  local model=$1 name
  name=$(basename "$model" .bnet)
  dir="$work/$name"
  mkdir -p "$dir"
  step "$name" "Gatekit import" /dev/null network.txt import.err "$gatekit" import "$model" --map names.map
  [ "$status" -eq 0 ] || return 0
  step "$name" Gatewright network.txt Gatewright.out Gatewright.err "$gatewright"
  [ "$status" -eq 0 ] && step "$name" "Gatekit check" /dev/null check.out check.err \
    "$gatekit" check network.txt Gatewright.out Gatewright.log
  [ "$status" -eq 0 ] && convert_matches "$name" "$model"
  step "$name" Gatescribe network.txt Gatescribe.out Gatescribe.err "$gatescribe"
  [ "$status" -eq 0 ] && step "$name" "Gatekit check --entries" /dev/null entries.out entries.err \
    "$gatekit" check --entries network.txt Gatescribe.out
}

# A model in another format that import reads: the steps and convert alike.
other_model() {
  local model=$1 name
  name=$(basename "$model")
  dir="$work/${model##*.}/$name"
  mkdir -p "$dir"
  step "$name" "Gatekit import" /dev/null network.txt import.err "$gatekit" import "$model" --map names.map
  [ "$status" -eq 0 ] || return 0
  step "$name" Gatewright network.txt Gatewright.out Gatewright.err "$gatewright"
  [ "$status" -eq 0 ] && convert_matches "$name" "$model"
}

# The models run CORPUS_JOBS at a time (4 by default), each in a subshell
# whose report and counts go to runs/ and are shown in model order at the
# end.
parallel=${CORPUS_JOBS:-4}
runs="$work/.runs"
mkdir -p "$runs"
count=0
launch() {
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
  count=$((count + 1))
  local run="$runs/$count"
  (
    passed=0 failed=0
    "$@" > "$run.log" 2>&1
    echo "$passed $failed" > "$run.counts"
  ) &
}
for model in "${files[@]}"; do launch bnet_model "$model"; done
for model in "$models"/*.booleannet "$models"/*.sbml; do launch other_model "$model"; done
wait
for ((i = 1; i <= count; i++)); do
  cat "$runs/$i.log"
  read -r p f < "$runs/$i.counts" || { p=0; f=1; echo "FAIL: run $i left no counts"; }
  passed=$((passed + p))
  failed=$((failed + f))
done
rm -rf "$runs"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
