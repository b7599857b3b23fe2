#!/usr/bin/env bash
# Times Gatekit import, export and convert on a generated model of a million
# named nodes (a .bnet with gene-like names, two to four regulators per node,
# an OR of ANDs with negations) and prints the figures; Gatewright's own run
# is timed too, for scale and for the sum that convert is held to: convert
# runs import, Gatewright and export in one process, so it should take at
# most import + Gatewright + export. Each time is the median of RUNS runs.
# Then perf shows where convert's time goes: the share
# of each step's code in a profile of one run (aig). The SBML-qual export is
# also read back, and, in a build with -DGATE_BENCH=ON, written once more
# through libSBML for comparison. Not part of the build or of ctest.
#
#   bench/gatekit_import_export.sh BUILD_DIR [NODES [RUNS]]
set -euo pipefail
build=$(realpath "${1:?usage: gatekit_import_export.sh BUILD_DIR [NODES [RUNS]]}")
nodes=${2:-1000000}
runs=${3:-3}
"$(dirname "$0")/../tools/setup.sh" bench >/dev/null  # hyperfine, GNU time, perf
gatekit=$build/gatekit/Gatekit
gatewright=$build/builder/Gatewright
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A fixed pseudo-random model; the last 1% of the names are never defined,
# so they become free inputs.
awk -v n="$nodes" 'BEGIN {
  srand(7); print "targets, factors"
  defined = int(n * 0.99)
  for (i = 1; i <= defined; i++) {
    k = 2 + int(rand() * 3); f = ""
    for (j = 1; j <= k; j++) {
      r = 1 + int(rand() * n); lit = (rand() < 0.3 ? "!" : "") "Gene_" r
      f = f (j == 1 ? "" : (j % 2 == 0 ? " & " : " | ")) lit
    }
    print "Gene_" i ", " (rand() < 0.2 ? "!(" f ")" : f)
  }
}' > model.bnet

# The median wall time of `runs` runs of a command line (standard input and
# output as given in $in and $out), in seconds; the peak memory of the last
# run goes to the file peak (KiB).
timed() {
  local times=() t
  for _ in $(seq "$runs"); do
    /usr/bin/time -o measured -f "%e %M" "$@" < "$in" > "$out" 2> /dev/null
    t=$(cat measured)
    times+=("${t% *}")
    echo "${t#* }" > peak
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

echo "model: $nodes nodes, $(wc -c < model.bnet) bytes; medians of $runs runs"
in=/dev/null out=input
import=$(timed "$gatekit" import model.bnet --map map --quiet)
echo "import:     $import s, $(cat peak) KiB"
in=input out=report
gatewright_time=$(timed "$gatewright")
echo "Gatewright: $gatewright_time s, $(cat peak) KiB ($(head -1 report) nodes, $(sed -n 2p report) edges)"
echo "import / Gatewright: $(awk -v a="$import" -v b="$gatewright_time" 'BEGIN { printf "%.2f", a / b }')"
for format in bnet sif dot aag aig sbml; do
  in=/dev/null out=out.$format
  export_time=$(timed "$gatekit" export --map map --report report --log Gatewright.log --format $format)
  export_peak=$(cat peak)
  out=convert.$format
  convert_time=$(timed "$gatekit" convert model.bnet --quiet --format $format)
  cmp -s out.$format convert.$format || { echo "convert $format differs from the steps" >&2; exit 1; }
  sum=$(awk -v a="$import" -v b="$gatewright_time" -v c="$export_time" 'BEGIN { printf "%.2f", a + b + c }')
  echo "$format: export $export_time s, $export_peak KiB; convert $convert_time s, $(cat peak) KiB" \
       "against the steps' $sum s; $(wc -c < out.$format) bytes"
done

if command -v perf > /dev/null; then
  # Each symbol is counted under the step whose code it is; the rest (the
  # allocator, the C library, the kernel) stays apart.
  perf record -q -o convert.perf "$gatekit" convert model.bnet --quiet --format aig > /dev/null 2>&1
  perf report -i convert.perf --no-children --stdio --sort symbol 2> /dev/null |
    awk '/^ +[0-9.]+%/ {
      share = $1; sub("%", "", share); symbol = $0; sub(/^ +[0-9.]+% +\[[^]]*\] +/, "", symbol)
      if (symbol ~ /Reader::|Lexer|NameTable|readModel|makeJunction|makeVar|makeNot|FunctionWriter|writeGatewrightInput|writeNameMap/) step = "import"
      else if (symbol ~ /boolstuff|NetworkAssembly|WorkTree|writeReport|PackedTrees|runBuilder|splitRoot|importFunction/) step = "Gatewright"
      else if (symbol ~ /ReportReader|LogReader|StrictLineParser|readUnsigned|readGatewrightReport|readTreeLog|readAndNotNetwork|orderDependencies|Aig|buildAig|writeAig|dropUnusedGates|GateTable|exportNames|writeBnet|writeSif|writeDot/) step = "export"
      else step = "other"
      sum[step] += share
    } END { for (s in sum) printf "convert aig, %-10s %5.1f %%\n", s ":", sum[s] }' | sort
fi

# libSBML holds a document as objects of about 20 times its size (some 40 KiB
# per node here), so the runs through libSBML stay at sizes this machine holds.
if [ "$nodes" -gt 200000 ]; then
  echo "import of the sbml export and the libSBML writer: skipped above 200000 nodes"
  exit 0
fi
t=$( { /usr/bin/time -f "%e s, %M KiB" "$gatekit" import --quiet out.sbml > /dev/null; } 2>&1 )
echo "import of the sbml export: $t"
if [ -x "$build/bench/sbml_writer_bench" ]; then
  for writer in text libsbml; do
    t=$( { /usr/bin/time -f "%e s, %M KiB" "$build/bench/sbml_writer_bench" $writer map report \
           Gatewright.log > $writer.sbml; } 2>&1 )
    echo "sbml written as $writer: $t, $(wc -c < $writer.sbml) bytes"
  done
fi
