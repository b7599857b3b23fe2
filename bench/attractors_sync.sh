#!/usr/bin/env bash
# Synchronous attractors side by side with R's BoolNet: on every corpus
# model, `Gatekit attractors --update sync --count` and BoolNet's
# getAttractors(type = "synchronous", method = "sat.exhaustive"), each
# timed by itself (Gatekit's summary, BoolNet's elapsed time around the
# call: neither counts starting the program and reading the model), the
# two runs of one model one after the other, JOBS models at a time, each
# run at most TIMEOUT seconds (default 300) and MEMORY_MB of address space
# (default 3000: BoolNet grows past the machine's memory on some models).
# BoolNet reads the model as Gatekit convert --form model writes it (every
# free input a rule of its own). Writes a Markdown table to
# bench/attractors-sync-results.md.
#   bench/attractors_sync.sh [MODELS_DIR] [TIMEOUT] [JOBS] [MEMORY_MB]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
models="${1:-$root/../shared/models}"
limit="${2:-300}"
jobs="${3:-1}"
memory="${4:-3000}"
build="$root/build-bench"
work="$build/attractors-sync"
out="$root/bench/attractors-sync-results.md"
"$root/tools/setup.sh" bench >/dev/null  # BoolNet
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATE_BENCH=ON -DGATE_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target Gatekit >/dev/null
gatekit="$build/gatekit/Gatekit"
mkdir -p "$work"
cat >"$work/boolnet.R" <<'R'
suppressMessages(library(BoolNet))
net <- loadNetwork(commandArgs(TRUE)[1])
start <- proc.time()[["elapsed"]]
found <- getAttractors(net, type = "synchronous", method = "sat.exhaustive")
cat(length(found$attractors), sprintf("%.2f", proc.time()[["elapsed"]] - start), "\n")
R

# One model: its table row into $work/NAME.row. A run that ends otherwise
# than by finishing shows why: the time limit, the memory limit, or a
# crash (its signal).
row() {
  local model="$1" name status ours ourTime theirs theirTime ratio theirCount
  name="$(basename "$model" .bnet)"
  "$gatekit" convert "$model" --format bnet --form model --quiet -o "$work/$name.bnet"
  status=0
  (ulimit -v $((memory * 1024)) && exec timeout "$limit" "$gatekit" attractors "$model" --update sync --count) \
    >"$work/$name.count" 2>"$work/$name.err" || status=$?
  ourTime=""
  if [ "$status" = 0 ]; then
    ourTime="$(tail -1 "$work/$name.err" | sed -E 's/.* in ([0-9.]+) s$/\1/')"
    ours="$(cat "$work/$name.count") in $ourTime s"
  elif [ "$status" = 124 ] || [ "$status" = 143 ]; then
    ours="> $limit s"
  elif grep -q "out of memory" "$work/$name.err"; then
    ours="out of memory"
  else
    ours="stopped (status $status)"
  fi
  status=0
  (ulimit -v $((memory * 1024)) && exec timeout "$limit" Rscript "$work/boolnet.R" "$work/$name.bnet") \
    >"$work/$name.boolnet" 2>"$work/$name.boolnet-err" || status=$?
  theirTime=""
  if [ "$status" = 0 ]; then
    read -r theirCount theirTime <"$work/$name.boolnet"
    theirs="$theirCount in $theirTime s"
  elif [ "$status" = 124 ]; then
    theirs="> $limit s"
  elif grep -q -e "memory exhausted" -e "could not allocate" -e "cannot allocate" -e "no more error handlers" \
    "$work/$name.boolnet-err"; then
    # (R aborts with "no more error handlers" when an allocation fails
    # while it handles the error of another.)
    theirs="out of memory"
  elif grep -q "segfault" "$work/$name.boolnet-err"; then
    theirs="crashed"
  else
    theirs="failed (status $status)"
  fi
  ratio=""
  if [ -n "$ourTime" ] && [ -n "$theirTime" ]; then
    ratio="$(awk -v a="$theirTime" -v b="$ourTime" \
      'BEGIN { if (a <= 0.01 && b <= 0.01) print "both <= 0.01 s"; else printf "%.1f", a / (b > 0.01 ? b : 0.01) }')"
  fi
  echo "| $name | $ours | $theirs | $ratio |" >"$work/$name.row"
}
export -f row
export gatekit work limit memory

find "$models" -maxdepth 1 -name '*.bnet' -print0 | sort -z | xargs -0 -P "$jobs" -I{} bash -c 'row "$1"' _ {}
{
  echo "| model | Gatekit | BoolNet | BoolNet / Gatekit |"
  echo "|---|---|---|---|"
  for model in "$models"/*.bnet; do
    cat "$work/$(basename "$model" .bnet).row"
  done
} >"$out"
echo "wrote $out"
