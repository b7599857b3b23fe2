#!/usr/bin/env bash
# Times Gatekit import and export on a generated model of a million named
# nodes (a .bnet with gene-like names, two to four regulators per node, an OR
# of ANDs with negations) and prints the figures; Gatewright's own run is
# timed too, for scale. The SBML-qual export is also read back, and, in a
# build with -DGATE_BENCH=ON, written once more through libSBML for
# comparison. Not part of the build or of ctest.
#
#   bench/gatekit_import_export.sh BUILD_DIR [NODES]     # NODES: 10^6 by default
set -euo pipefail
build=$(realpath "${1:?usage: gatekit_import_export.sh BUILD_DIR [NODES]}")
nodes=${2:-1000000}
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

echo "model: $nodes nodes, $(wc -c < model.bnet) bytes"
t=$( { /usr/bin/time -f %e "$gatekit" import model.bnet --map map > input; } 2>&1 )
echo "import:     $t s"
t=$( { /usr/bin/time -f %e "$gatewright" < input > report; } 2>&1 )
echo "Gatewright: $t s ($(head -1 report) nodes, $(sed -n 2p report) edges)"
for format in bnet sif dot aag aig sbml; do
  t=$( { /usr/bin/time -f "%e s, %M KiB" "$gatekit" export --map map --report report \
         --log Gatewright.log --format $format > out.$format; } 2>&1 )
  echo "export $format: $t, $(wc -c < out.$format) bytes"
done
# libSBML holds a document as objects of about 20 times its size (some 40 KiB
# per node here), so the runs through libSBML stay at sizes this machine holds.
if [ "$nodes" -gt 200000 ]; then
  echo "import of the sbml export and the libSBML writer: skipped above 200000 nodes"
  exit 0
fi
t=$( { /usr/bin/time -f "%e s, %M KiB" "$gatekit" import out.sbml > /dev/null; } 2>&1 )
echo "import of the sbml export: $t"
if [ -x "$build/bench/sbml_writer_bench" ]; then
  for writer in text libsbml; do
    t=$( { /usr/bin/time -f "%e s, %M KiB" "$build/bench/sbml_writer_bench" $writer map report \
           Gatewright.log > $writer.sbml; } 2>&1 )
    echo "sbml written as $writer: $t, $(wc -c < $writer.sbml) bytes"
  done
fi
