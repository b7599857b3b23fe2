#!/usr/bin/env bash
# Gatekit fixpoints next to clingo, the answer-set toolkit's method (each node
# a choice atom equal to its function, subformulas as defined atoms), on every
# corpus model: counting, and listing every state where there are at most
# 10^7 of them; then the first steady state of seeded random networks of
# 10^4, 10^5 and 10^6 nodes, and the count of one wide OR. Times and peak memory from GNU time; 300 s per
# run at most (60 s for a count of Gatekit's). Writes a Markdown table to bench/fixpoints-results.md.
#   bench/fixpoints.sh [MODELS_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
models="${1:-$root/../shared/models}"
build="$root/build-bench"
work="$build/fixpoints"
out="$root/bench/fixpoints-results.md"
"$root/tools/setup.sh" bench >/dev/null  # clingo, GNU time
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATE_BENCH=ON -DGATE_TESTS=OFF >/dev/null
cmake --build "$build" -j 6 --target Gatekit fixpoints_asp gen_network >/dev/null
mkdir -p "$work"
gatekit="$build/gatekit/Gatekit"

# measure LIMIT COMMAND...: "seconds peak-MiB status" of one run of at most LIMIT seconds.
measure() {
  local log="$work/time.log" status=0 limit="$1"
  shift
  /usr/bin/time -f '%e %M' -o "$log" timeout "$limit" "$@" >"$work/stdout" 2>/dev/null || status=$?
  awk -v s="$status" '{printf "%s %.0f %s\n", $1, $2 / 1024, s}' "$log" | tail -1
}
cell() { # seconds MiB status limit -> table text
  if [ "$3" = 124 ]; then echo "> $4 s"; elif [ "$3" = skip ]; then echo "not run"; else echo "$1 s, $2 MiB"; fi
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "%.2f", b / a; else print "-" }'; }

{
  echo "| model | states | count: Gatekit | count: clingo | list: Gatekit | list: clingo | list ratio (clingo / Gatekit) |"
  echo "|---|---:|---|---|---|---|---:|"
} >"$out"
for model in "$models"/*.bnet; do
  name="$(basename "$model" .bnet)"
  "$build/bench/fixpoints_asp" "$model" >"$work/$name.lp"
  read -r gs gm gst <<<"$(measure 60 "$gatekit" fixpoints "$model" --count --quiet)"
  states="$(cat "$work/stdout")"
  # clingo counts by enumerating: past 10^8 states it cannot finish in 300 s.
  cs=- cm=- cst=skip
  if [ "$gst" != 0 ] || { [ "${#states}" -le 9 ] && [ "$states" -le 100000000 ]; }; then
    read -r cs cm cst <<<"$(measure 300 clingo -n 0 -q "$work/$name.lp")"
  fi
  list_g="" list_c="" r=""
  if [ "$gst" = 0 ] && [ "${#states}" -le 8 ] && [ "$states" -le 10000000 ]; then
    read -r ls lm lst <<<"$(measure 300 "$gatekit" fixpoints "$model" --quiet)"
    read -r ks km kst <<<"$(measure 300 clingo -n 0 "$work/$name.lp")"
    list_g="$(cell "$ls" "$lm" "$lst" 300)"
    list_c="$(cell "$ks" "$km" "$kst" 300)"
    [ "$kst" != 124 ] && [ "$lst" != 124 ] && r="$(ratio "$ls" "$ks")"
  fi
  [ "$gst" = 0 ] || states="?"
  row=$name
  [[ $name == bbm-* ]] && row=${name%%_*}  # bbm models by their number
  echo "| $row | $states | $(cell "$gs" "$gm" "$gst" 60) | $(cell "$cs" "$cm" "$cst" 300) | $list_g | $list_c | $r |" >>"$out"
done

{
  echo
  echo "| random network | nodes | first state: Gatekit |"
  echo "|---|---:|---|"
} >>"$out"
for size in 10000 100000 1000000; do
  "$build/bench/gen_network" random "$size" 7 | awk '{print "x" NR ", " $0}' >"$work/random-$size.bnet"
  read -r s m st <<<"$(measure 300 "$gatekit" fixpoints "$work/random-$size.bnet" --limit 1 --quiet)"
  echo "| random, seed 7 | $size | $(cell "$s" "$m" "$st" 300) |" >>"$out"
done

# One wide OR of free inputs: its BDDs are a chain, and the count must cost
# no more than that (a reordering of that many variables would spend
# seconds before it moved one).
{
  echo
  echo "| wide OR | inputs | count: Gatekit |"
  echo "|---|---:|---|"
} >>"$out"
for size in 2000 4000 10000 40000; do
  awk -v n="$size" 'BEGIN { printf "x, x"; for (i = 0; i < n; i++) printf " | i%d", i; print "" }' >"$work/wide-$size.bnet"
  read -r s m st <<<"$(measure 60 "$gatekit" fixpoints "$work/wide-$size.bnet" --count --quiet)"
  echo "| x = x or every input | $size | $(cell "$s" "$m" "$st" 60) |" >>"$out"
done
cat "$out"
