#!/usr/bin/env bash
# Times Gatekit check on a random network of a million nodes (by default):
# generates it with gen_check_network (bench/gen_check_network.cpp), runs
# Gatewright on it, then Gatekit check on the network, the report and the
# tree log, and prints the sizes and the seconds and peak memory of each step.
# It then checks the same log once more with its AND trees rebuilt left-deep,
# which hashing cannot match, to time the solver on every node. BUILD_DIR is
# a build configured with -DGATE_BENCH=ON; the script builds the three
# programs there. Not part of ctest.
#
#   bench/check_bench.sh BUILD_DIR [NODES] [SEED]
set -euo pipefail
build=$(realpath "${1:?usage: check_bench.sh BUILD_DIR [NODES] [SEED]}")
nodes=${2:-1000000}
seed=${3:-1}
if ! cmake --build "$build" --target gen_check_network Gatekit Gatewright > /dev/null; then
  echo "check_bench.sh: cannot build gen_check_network in $build (configure it with -DGATE_BENCH=ON)" >&2
  exit 2
fi
generate=$build/bench/gen_check_network
gatekit=$build/gatekit/Gatekit
gatewright=$build/builder/Gatewright
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$generate" "$nodes" "$seed" > network.txt

# seconds and peak resident memory of one command, with /usr/bin/time when present
timed() {
  local label=$1
  shift
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "$label: %e s, %M KiB peak" "$@"
  else
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    echo "$label: $(echo "$end - $start" | bc) s" >&2
  fi
}

timed "Gatewright" "$gatewright" < network.txt > report.txt
echo "network: $nodes functions, $(head -1 report.txt) nodes, $(sed -n 2p report.txt) edges," \
     "$(sed -n '/^INVERTED_NODES_BN$/,$p' report.txt | tail -n +2 | wc -l) inverted"
status=0
timed "Gatekit check" "$gatekit" check network.txt report.txt Gatewright.log || status=$?
"$generate" --left-deep < Gatewright.log > left-deep.log
timed "Gatekit check, left-deep log" "$gatekit" check network.txt report.txt left-deep.log || status=$?
echo "check status: $status"
exit "$status"
