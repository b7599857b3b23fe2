#!/usr/bin/env bash
# Gatekit attractors --update async on negative rings (x0 = !x(N-1), xi =
# x(i-1)) and on critical random N-K networks (bench/nk_network.sh), this
# build and a second one (main's) one after the other, each at most LIMIT
# seconds. Prints one tab-separated line per network: its name, seconds and
# status of this build, its summary, seconds and status of the other.
#   bench/attractors_random.sh NEW_GATEKIT OLD_GATEKIT [LIMIT]
set -uo pipefail
new="$1" old="$2" limit="${3:-20}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for n in 1000 10000; do
  awk -v n="$n" 'BEGIN { print "x0, !x" n - 1; for (i = 1; i < n; ++i) print "x" i ", x" i - 1 }' >"$work/ring-$n.bnet"
done
for n in 640 2560; do
  for k in 2 3; do
    for seed in 1 2 3; do "$here/nk_network.sh" "$n" "$k" "$seed" >"$work/nk-$n-$k-$seed.bnet"; done
  done
done
for model in "$work"/ring-*.bnet "$work"/nk-*.bnet; do
  line="$(basename "$model" .bnet)"
  for which in new old; do
    gatekit="${!which}"
    start=$(date +%s.%N)
    status=0
    timeout "$limit" "$gatekit" attractors "$model" --update async --quiet >/dev/null 2>"$work/err" || status=$?
    line+=$(printf '\t%.2f\t%s' "$(echo "$(date +%s.%N) - $start" | bc)" "$status")
    [ "$which" = new ] && line+=$'\t'"$(head -1 "$work/err" | sed 's/ in [0-9.]* s$//')"
  done
  echo "$line"
done
