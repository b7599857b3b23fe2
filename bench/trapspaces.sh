#!/usr/bin/env bash
# Gatekit trapspaces next to clingo, the answer-set toolkits' method, side by
# side in one run: the first 1,000 minimal trap spaces of every corpus model
# and of every model in its large/ folder. bench/trapspaces_asp.cpp writes
# each model twice, as the cubes of a DNF of every function and its negation
# (the paths of its BDD; a function of more than 4,096 paths by its BDD's
# nodes) and by every function's BDD nodes; clingo enumerates subset-minimal
# answer sets with its domain heuristic. Times and peak memory are GNU time's
# (clingo's time is its run on the written program; writing it is not
# counted); every run has 120 s at most. Where both list all (fewer than
# 1,000), the two sets are compared, and a difference fails the script.
# Writes a Markdown table to bench/trapspaces-results.md.
#   bench/trapspaces.sh [MODELS_DIR]
#   bench/trapspaces.sh --smoke   the bundled models, 20 s a run: fails on a
#                                 signal, a hang, an undocumented status or
#                                 a difference; clingo only where installed
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
smoke=0
if [ "${1:-}" = --smoke ]; then
  smoke=1
  shift
fi
build="$root/build-bench"
if [ "$smoke" -eq 1 ]; then
  models=("$root"/examples/models/*.bnet)
  limit=20
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  out="$work/results.md"
else
  dir="${1:-$root/../shared/models}"
  models=("$dir"/*.bnet "$dir"/large/*.bnet)
  limit=120
  work="$build/trapspaces"
  out="$root/bench/trapspaces-results.md"
  "$root/tools/setup.sh" bench >/dev/null  # clingo, GNU time
fi
[ -x /usr/bin/time ] || { echo "bench/trapspaces.sh: GNU time is needed (Debian package time)" >&2; exit 2; }
peer=1
command -v clingo >/dev/null || peer=0
# bench/run.sh configures the same folder with flags of its own: keep them.
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATE_BENCH=ON -DGATE_TESTS=OFF >/dev/null
cmake --build "$build" -j 6 --target Gatekit trapspaces_asp >/dev/null
mkdir -p "$work"
gatekit="$build/gatekit/Gatekit"
listed=1000

# measure NAME COMMAND...: "seconds peak-MiB status" of one run of at most
# $limit seconds, its standard output in $work/NAME.out.
measure() {
  local log="$work/time.log" status=0 name="$1"
  shift
  /usr/bin/time -f '%e %M' -o "$log" timeout "$limit" "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  awk -v s="$status" '{printf "%s %.0f %s\n", $1, $2 / 1024, s}' "$log" | tail -1
}
cell() { # seconds MiB status -> table text
  case "$3" in
    124) echo "> $limit s" ;;
    skip) echo "not run" ;;
    0 | 10 | 20 | 30) echo "$1 s, $2 MiB" ;;  # clingo: 10 found, 20 none, 30 all found
    *) echo "status $3" ;;
  esac
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a > 0) printf "%.2f", b / a; else print "-" }'; }
# clingo's answers (hit(i,v) atoms) as rows of 0, 1 and * in node order.
rowsOfAnswers() {
  awk -v n="$1" '/^Answer:/ {
    getline
    for (i = 1; i <= n; i++) { zero[i] = 0; one[i] = 0 }
    for (k = 1; k <= NF; k++) {
      split(substr($k, 5, length($k) - 5), atom, ",")
      if (atom[2] == 1) one[atom[1]] = 1; else zero[atom[1]] = 1
    }
    row = ""
    for (i = 1; i <= n; i++) row = row (one[i] && zero[i] ? "*" : one[i] ? "1" : "0")
    print row
  }' "$2" | sort
}

failed=0
{
  echo "| model | nodes | minimal trap spaces | Gatekit | clingo, DNF | clingo, BDD nodes | faster clingo / Gatekit | memory, Gatekit / clingo | sets |"
  echo "|---|---:|---:|---|---|---|---:|---:|---|"
} >"$out"
for model in "${models[@]}"; do
  [ -f "$model" ] || continue
  name="$(basename "$model" .bnet)"
  read -r gs gm gst <<<"$(measure gatekit "$gatekit" trapspaces "$model" --limit "$listed" --quiet)"
  found=$(($(wc -l <"$work/gatekit.out") - 1))
  nodes=$(head -1 "$work/gatekit.out" | awk -F'\t' '{print NF}')
  tail -n +2 "$work/gatekit.out" | tr -d '\t' | sort >"$work/gatekit.rows"
  case "$gst" in 0) ;; *) failed=1 ;; esac
  best="" bestMiB="" sets="-" peerFound=""
  declare -A peerCell=([paths]="not run" [nodes]="not run")
  if [ "$peer" -eq 1 ]; then
    for encoding in paths nodes; do
      if ! "$build/bench/trapspaces_asp" "$model" --encoding "$encoding" >"$work/$name.$encoding.lp" 2>"$work/encode.err"; then
        peerCell[$encoding]="not written"
        continue
      fi
      n=$(head -1 "$work/$name.$encoding.lp" | sed 's/^node(1\.\.\(.*\))\.$/\1/')
      read -r cs cm cst <<<"$(measure clingo clingo "$work/$name.$encoding.lp" -n "$listed" --heuristic=Domain --enum-mode=domRec)"
      peerCell[$encoding]="$(cell "$cs" "$cm" "$cst")"
      case "$cst" in
        10 | 20 | 30)
          if [ -z "$best" ] || awk -v a="$cs" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$cs bestMiB=$cm; fi
          rowsOfAnswers "$n" "$work/clingo.out" >"$work/clingo.rows"
          peerFound=$(wc -l <"$work/clingo.rows")
          if [ "$gst" = 0 ] && [ "$found" -lt "$listed" ] && [ "$peerFound" -lt "$listed" ]; then
            if cmp -s "$work/gatekit.rows" "$work/clingo.rows"; then
              sets="same"
            else
              sets="**differ ($encoding)**"
              failed=1
            fi
          elif [ "$sets" = "-" ] && [ "$gst" = 0 ] && [ "$found" -ne "$peerFound" ] &&
            { [ "$found" -lt "$listed" ] || [ "$peerFound" -lt "$listed" ]; }; then
            sets="**$found against $peerFound ($encoding)**"
            failed=1
          fi
          ;;
        124) [ "$smoke" -eq 0 ] || failed=1 ;;  # a hang in the smoke run; a result otherwise
        *) failed=1 ;;
      esac
    done
  fi
  r="" mr=""
  if [ -n "$best" ] && [ "$gst" = 0 ]; then
    r="$(ratio "$gs" "$best")"
    mr="$(ratio "$bestMiB" "$gm")"
  fi
  # A run that did not end lists only some: the count is clingo's then.
  [ "$gst" = 0 ] || found="${peerFound:-?} (clingo)"
  row=$name
  [[ $name == bbm-* ]] && row=${name%%_*}  # bbm models by their number
  [[ $model == */large/* ]] && row="large: $name"
  echo "| $row | $nodes | $found | $(cell "$gs" "$gm" "$gst") | ${peerCell[paths]} | ${peerCell[nodes]} | $r | $mr | $sets |" >>"$out"
done
cat "$out"
if [ "$failed" -ne 0 ]; then
  echo "bench/trapspaces.sh: a run failed, or the two methods differ (see the table)" >&2
  exit 1
fi
