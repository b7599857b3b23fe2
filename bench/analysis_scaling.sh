#!/usr/bin/env bash
# How the steady states and the trap spaces grow: rings of negations
# (x<i>, !x<i+1 mod N>, two steady states) and rings of one negation
# (x0, !x<N-1>, x<i>, x<i-1>, one minimal trap space) of 10^4 to 6 * 10^5
# nodes, each listed whole by `Gatekit fixpoints` and `Gatekit trapspaces`;
# then random N-K networks of 400 nodes (K = 3, seeds 1 to 10) listed whole
# by `Gatekit trapspaces` and by clingo (the faster of bench/trapspaces_asp's
# two encodings, subset-minimal answer sets with the domain heuristic), the
# two sets compared. Times are GNU time's, 120 s a run at most. Writes a
# Markdown table to bench/analysis-scaling-results.md.
#   bench/analysis_scaling.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
work="$build/analysis-scaling"
out="$root/bench/analysis-scaling-results.md"
limit=120
"$root/tools/setup.sh" bench >/dev/null  # clingo, GNU time
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATE_BENCH=ON -DGATE_TESTS=OFF >/dev/null
cmake --build "$build" -j 6 --target Gatekit gen_network trapspaces_asp >/dev/null
mkdir -p "$work"
gatekit="$build/gatekit/Gatekit"

# seconds COMMAND...: the run's seconds, or "> $limit" when it did not end.
seconds() {
  local status=0
  /usr/bin/time -f '%e' -o "$work/time.log" timeout "$limit" "$@" >"$work/run.out" 2>"$work/run.err" || status=$?
  case "$status" in
    0 | 10 | 20 | 30) tail -1 "$work/time.log" ;;  # clingo: 10 found, 20 none, 30 all found
    124) echo "> $limit" ;;
    *) echo "status $status" ;;
  esac
}

failed=0
{
  echo "| model | nodes | fixpoints | trapspaces |"
  echo "|---|---:|---:|---:|"
  for shape in negation-ring one-negation-ring; do
    for n in 10000 100000 600000; do
      "$build/bench/gen_network" "$shape" "$n" 1 >"$work/ring.bnet"
      echo "| $shape | $n | $(seconds "$gatekit" fixpoints "$work/ring.bnet" --quiet) s | $(seconds "$gatekit" trapspaces "$work/ring.bnet" --quiet) s |"
    done
  done
  echo
  echo "| N-K network, K = 3 | minimal trap spaces | Gatekit | clingo | sets |"
  echo "|---|---:|---:|---:|---|"
  total=0 peerTotal=0
  for seed in 1 2 3 4 5 6 7 8 9 10; do
    model="$work/nk$seed.bnet"
    "$build/bench/gen_network" nk3 400 "$seed" >"$model"
    g=$(seconds "$gatekit" trapspaces "$model" --quiet)
    tail -n +2 "$work/run.out" | tr -d '\t' | sort >"$work/gatekit.rows"
    found=$(wc -l <"$work/gatekit.rows")
    best=""
    for encoding in paths nodes; do
      "$build/bench/trapspaces_asp" "$model" --encoding "$encoding" >"$work/nk.$encoding.lp"
      c=$(seconds clingo "$work/nk.$encoding.lp" -n 0 --heuristic=Domain --enum-mode=domRec)
      case "$c" in ">"* | status*) continue ;; esac
      if [ -z "$best" ] || awk -v a="$c" -v b="$best" 'BEGIN { exit !(a < b) }'; then
        best=$c
        awk -v n=400 '/^Answer:/ {
          getline
          for (i = 1; i <= n; i++) { zero[i] = 0; one[i] = 0 }
          for (k = 1; k <= NF; k++) {
            split(substr($k, 5, length($k) - 5), atom, ",")
            if (atom[2] == 1) one[atom[1]] = 1; else zero[atom[1]] = 1
          }
          row = ""
          for (i = 1; i <= n; i++) row = row (one[i] && zero[i] ? "*" : one[i] ? "1" : "0")
          print row
        }' "$work/run.out" | sort >"$work/clingo.rows"
      fi
    done
    sets="-"
    if [ -n "$best" ]; then
      if cmp -s "$work/gatekit.rows" "$work/clingo.rows"; then sets=same; else sets="**differ**" failed=1; fi
    fi
    total=$(awk -v a="$total" -v b="$g" 'BEGIN { print a + b }')
    peerTotal=$(awk -v a="$peerTotal" -v b="${best:-0}" 'BEGIN { print a + b }')
    echo "| seed $seed | $found | $g s | ${best:-?} s | $sets |"
  done
  echo "| total | | $total s | $peerTotal s | clingo / Gatekit: $(awk -v a="$total" -v b="$peerTotal" 'BEGIN { printf "%.2f", b / a }') |"
} >"$out"
cat "$out"
[ "$failed" -eq 0 ] || { echo "bench/analysis_scaling.sh: the two methods differ (see the table)" >&2; exit 1; }
