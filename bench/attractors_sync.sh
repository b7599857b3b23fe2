#!/usr/bin/env bash
# Synchronous attractors side by side with R's BoolNet: on every corpus
# model, `Gatekit attractors --update sync --count` and BoolNet's
# getAttractors(type = "synchronous", method = "sat.exhaustive"), each
# timed by itself (Gatekit's summary, BoolNet's elapsed time around the
# call: neither counts starting the program and reading the model), one
# model after the other, each run at most TIMEOUT seconds (default 300). BoolNet reads the
# model as Gatekit convert --form model writes it (every free input a rule
# of its own). Writes a Markdown table to bench/attractors-sync-results.md.
#   bench/attractors_sync.sh [MODELS_DIR] [TIMEOUT]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
models="${1:-$root/../shared/models}"
limit="${2:-300}"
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

{
  echo "| model | Gatekit | BoolNet | BoolNet / Gatekit |"
  echo "|---|---|---|---|"
  for model in "$models"/*.bnet; do
    name="$(basename "$model" .bnet)"
    "$gatekit" convert "$model" --format bnet --form model --quiet -o "$work/$name.bnet"
    status=0
    timeout "$limit" "$gatekit" attractors "$model" --update sync --count >"$work/$name.count" \
      2>"$work/$name.err" || status=$?
    if [ "$status" = 0 ]; then
      ourTime="$(tail -1 "$work/$name.err" | sed -E 's/.* in ([0-9.]+) s$/\1/')"
      ours="$(cat "$work/$name.count") in $ourTime s"
    else
      ours="> $limit s"
      ourTime=""
    fi
    status=0
    timeout "$limit" Rscript "$work/boolnet.R" "$work/$name.bnet" >"$work/$name.boolnet" 2>/dev/null || status=$?
    if [ "$status" = 0 ]; then
      read -r theirCount theirTime <"$work/$name.boolnet"
      theirs="$theirCount in $theirTime s"
    else
      theirs="> $limit s"
      theirTime=""
    fi
    ratio=""
    if [ -n "$ourTime" ] && [ -n "$theirTime" ]; then
      ratio="$(awk -v a="$theirTime" -v b="$ourTime" \
        'BEGIN { if (a < 0.01 && b < 0.01) print "both < 0.01 s"; else printf "%.1f", a / (b > 0.01 ? b : 0.01) }')"
    fi
    echo "| $name | $ours | $theirs | $ratio |"
  done
} >"$out"
echo "wrote $out"
