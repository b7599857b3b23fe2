#!/usr/bin/env bash
# Gatekit screen against the shell loop it replaces, and its scaling.
#  1. Single screen of bbm-243 (1,076 nodes; the first NODES of them, 100 by
#     default, "all" for every node) with three phenotype columns (the
#     model's first three nodes), minimal trap spaces at --limit 1000, on one
#     core: `Gatekit screen --jobs 1` against one
#     `Gatekit trapspaces --fix NODE=V --limit 1000` process per row, whose
#     listing is tallied into the row it gives; the rows are compared byte
#     for byte. Then the same rows without phenotype columns (rows that need
#     no search), against the loop's counts.
#  2. On bbm-012 (101 nodes, 7 free inputs: its rows search), one core, with
#     the same three phenotype columns: the single screen and a part of the
#     double screen (--shard 1/40, 505 rows), as milliseconds per row.
#  3. The same model's double screen, --shard 1/10 (2,020 rows): --jobs 8
#     against --jobs 1, and the outputs compared byte for byte.
#  4. The whole double screen of bbm-012 (20,201 rows) with --jobs 8, the
#     largest screen measured here.
#  5. A seeded sample of 40 rows of that double screen, with three phenotype
#     columns, against one `Gatekit trapspaces --fix ... --limit 1000` run
#     per row, compared byte for byte as in 1.
# Wall-clock times from GNU time; the load average is written before and
# after. Writes bench/SCREEN.md's tables to bench/screen-results.md.
#   bench/screen.sh [MODELS_DIR] [NODES]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
models="${1:-$root/../shared/models}"
nodes="${2:-100}"
build="$root/build-bench"
work="$build/screen-runs"
out="$root/bench/screen-results.md"
"$root/tools/setup.sh" bench >/dev/null  # GNU time
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATE_BENCH=ON -DGATE_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target Gatekit >/dev/null
gatekit="$build/gatekit/Gatekit"
rm -rf "$work"
mkdir -p "$work"
big="$models/bbm-243_RHEUMATOID-ARTHRITIS-MULTI-CELLULAR.bnet"
mid="$models/bbm-012_T-CELL-RECEPTOR-SIGNALING.bnet"
loadBefore=$(cut -d' ' -f1-3 /proc/loadavg)

seconds() {  # FILE COMMAND...: runs it, prints its wall-clock seconds
  local file="$1"
  shift
  /usr/bin/time -f '%e' -o "$work/time" "$@" >"$file"
  tail -1 "$work/time"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }
perRow() { awk -v s="$1" -v r="$2" 'BEGIN { printf "%.1f", 1000 * s / r }'; }

# The row that `Gatekit trapspaces MODEL --fix ... --limit 1000` gives, from
# its listing on standard input: ROW LABEL PHENOTYPE (comma-separated).
rowOfListing() {
  awk -F '\t' -v number="$1" -v label="$2" -v phenotype="$3" -v limit=1000 '
    function share(part, whole,   units) {
      units = int((part * 20000 + whole) / (2 * whole))
      return sprintf("%d.%04d", int(units / 10000), units % 10000)
    }
    NR == 1 {
      n = split(phenotype, names, ",")
      for (k = 1; k <= NF; k++) for (p = 1; p <= n; p++) if ($k == names[p]) column[p] = k
      next
    }
    {
      ++count
      for (p = 1; p <= n; p++) { v = $(column[p]); if (v == "1") ++one[p]; else if (v == "0") ++zero[p]; else ++free[p] }
    }
    END {
      row = number "\t" label "\t" (count >= limit ? "limit" : "done") "\t" count + 0
      for (p = 1; p <= n; p++)
        row = row "\t" (count == 0 ? "-" : share(one[p], count) "/" share(zero[p], count) "/" share(free[p], count))
      print row
    }'
}

# 1. The screen against the loop, on the same rows.
header=$("$gatekit" trapspaces "$big" --limit 1 --quiet | sed -n 1p)
if [ "$nodes" = all ]; then
  names=$(echo "$header" | tr '\t' ',')
else
  names=$(echo "$header" | cut -f "1-$nodes" | tr '\t' ',')
fi
phenotype=$(echo "$header" | cut -f 1-3 | tr '\t' ',')
count=$(echo "$names" | tr , '\n' | wc -l)
rows1=$((2 * count + 1))
screen=$(seconds "$work/screen-phenotype.tsv" "$gatekit" screen "$big" --nodes "$names" --phenotype "$phenotype" --jobs 1 --quiet)
start=$(date +%s.%N)
{
  "$gatekit" trapspaces "$big" --limit 1000 --quiet | rowOfListing 0 none "$phenotype"
  row=0
  for name in $(echo "$names" | tr , ' '); do
    for value in 0 1; do
      row=$((row + 1))
      "$gatekit" trapspaces "$big" --fix "$name=$value" --limit 1000 --quiet | rowOfListing "$row" "$name=$value" "$phenotype"
    done
  done
} >"$work/loop-phenotype.rows"
loop=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
if ! tail -n +2 "$work/screen-phenotype.tsv" | cmp -s - "$work/loop-phenotype.rows"; then
  echo "the loop's rows differ from the screen's (see $work/*-phenotype.*)" >&2
  exit 1
fi
plain=$(seconds "$work/screen-plain.tsv" "$gatekit" screen "$big" --nodes "$names" --jobs 1 --quiet)
if ! tail -n +2 "$work/screen-plain.tsv" | cut -f4 | cmp -s - <(cut -f4 "$work/loop-phenotype.rows"); then
  echo "the loop's result counts differ from the screen's without phenotype columns" >&2
  exit 1
fi
{
  echo "| bbm-243, single screen of $count nodes ($rows1 rows), one core, --limit 1000 | screen | loop of processes | loop / screen |"
  echo "|---|---|---|---|"
  echo "| phenotype $phenotype | $screen s ($(perRow "$screen" "$rows1") ms/row) | $loop s ($(perRow "$loop" "$rows1") ms/row) | $(ratio "$loop" "$screen") |"
  echo "| no phenotype columns | $plain s ($(perRow "$plain" "$rows1") ms/row) | (the same loop) | $(ratio "$loop" "$plain") |"
} >"$work/table1"

# 2. Doubles against singles per row, one core.
midPhenotype=$("$gatekit" trapspaces "$mid" --limit 1 --quiet | sed -n 1p | cut -f 1-3 | tr '\t' ',')
single=$(seconds "$work/single.tsv" "$gatekit" screen "$mid" --phenotype "$midPhenotype" --jobs 1 --quiet)
singleRows=$(($(wc -l <"$work/single.tsv") - 1))
double=$(seconds "$work/double-part.tsv" "$gatekit" screen "$mid" --phenotype "$midPhenotype" --perturb double --shard 1/40 --jobs 1 --quiet)
doubleRows=$(($(wc -l <"$work/double-part.tsv") - 1))

# 3. --jobs 8 against --jobs 1.
one=$(seconds "$work/jobs1.tsv" "$gatekit" screen "$mid" --perturb double --shard 1/10 --jobs 1 --quiet)
eight=$(seconds "$work/jobs8.tsv" "$gatekit" screen "$mid" --perturb double --shard 1/10 --jobs 8 --quiet)
cmp "$work/jobs1.tsv" "$work/jobs8.tsv"
jobsRows=$(($(wc -l <"$work/jobs1.tsv") - 1))

# 4. The largest screen here.
whole=$(seconds "$work/double.tsv" "$gatekit" screen "$mid" --perturb double --jobs 8 --quiet)
wholeRows=$(($(wc -l <"$work/double.tsv") - 1))
wholeBytes=$(wc -c <"$work/double.tsv")

# 5. Sampled rows against the command, byte for byte.
phenotype=$midPhenotype
"$gatekit" screen "$mid" --perturb double --phenotype "$phenotype" --jobs 8 --quiet >"$work/phenotype.tsv"
tail -n +2 "$work/phenotype.tsv" | awk -v rows="$wholeRows" 'BEGIN { srand(12) } rand() < 40 / rows' >"$work/sample.rows"
: >"$work/sample.command"
while IFS= read -r line; do
  index=$(echo "$line" | cut -f1)
  label=$(echo "$line" | cut -f2)
  fixes=()
  [ "$label" = none ] || for fix in $(echo "$label" | tr , ' '); do fixes+=(--fix "$fix"); done
  "$gatekit" trapspaces "$mid" "${fixes[@]}" --limit 1000 --quiet | rowOfListing "$index" "$label" "$phenotype" >>"$work/sample.command"
done <"$work/sample.rows"
if ! cmp -s "$work/sample.rows" "$work/sample.command"; then
  echo "sampled rows of the screen differ from trapspaces --fix (see $work/sample.*)" >&2
  exit 1
fi
sampled=$(wc -l <"$work/sample.rows")

{
  cat "$work/table1"
  echo
  echo "| bbm-012 (101 nodes), phenotype $midPhenotype, one core | rows | seconds | ms per row |"
  echo "|---|---|---|---|"
  echo "| single screen | $singleRows | $single | $(perRow "$single" "$singleRows") |"
  echo "| double screen, --shard 1/40 | $doubleRows | $double | $(perRow "$double" "$doubleRows") |"
  echo
  echo "| bbm-012 double screen, --shard 1/10 ($jobsRows rows) | seconds | speed-up |"
  echo "|---|---|---|"
  echo "| --jobs 1 | $one | 1.0 |"
  echo "| --jobs 8 | $eight | $(ratio "$one" "$eight") |"
  echo
  echo "Largest screen measured: the whole double screen of bbm-012, $wholeRows rows, $whole s with --jobs 8, $wholeBytes bytes."
  echo
  echo "Sampled rows of that double screen with phenotype $phenotype: $sampled rows, each the same bytes as the row made from \`trapspaces --fix\`."
  echo
  echo "Machine: $(nproc) cores, load average $loadBefore at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end."
} >"$out"
echo "wrote $out"
