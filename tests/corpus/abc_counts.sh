#!/usr/bin/env bash
# Loads the binary AIGER export of a few real models into berkeley-abc
# (read_aiger; print_stats) and checks that its latch and AND counts equal
# the L and A of our ASCII export of the same network. The networks are the
# runs that tools/corpus_run.sh left in CORPUS_DIR. Skips (status 77) when
# berkeley-abc or the models folder is absent; tools/setup.sh installs abc.
#
#   abc_counts.sh GATEKIT MODELS_DIR CORPUS_DIR WORKDIR
set -uo pipefail
gatekit=$(realpath "$1"); models=$2; corpus=$3; work=$4
if ! command -v berkeley-abc >/dev/null; then
  echo "abc_counts.sh: berkeley-abc is not installed, skipped"; exit 77
fi
if [ ! -d "$models" ]; then
  echo "abc_counts.sh: no models in $models, skipped"; exit 77
fi
corpus=$(realpath "$corpus")
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
status=0
for name in bbm-007_CORTICAL-AREA-DEVELOPMENT faure_cellcycle bbm-146_BUDDING-YEAST-FAURE-2009 \
            bbm-248_DIABETES-METABOLIC-DISTURBANCE bbm-243_RHEUMATOID-ARTHRITIS-MULTI-CELLULAR; do
  run="$corpus/$name"
  [ -f "$run/Gatewright.log" ] || { echo "$name: no run in $corpus"; status=1; continue; }
  for format in aig aag; do
    "$gatekit" export --map "$run/names.map" --report "$run/Gatewright.out" --log "$run/Gatewright.log" \
      --format $format > "$name.$format" || { status=1; continue 2; }
  done
  read -r _ _ _ latches _ ands < "$name.aag"
  stats=$(berkeley-abc -c "read_aiger $name.aig; print_stats" 2>&1 | sed 's/\x1b\[[0-9;]*m//g')
  abcLatches=$(sed -n 's/.*lat *= *\([0-9]*\).*/\1/p' <<< "$stats")
  abcAnds=$(sed -n 's/.*and *= *\([0-9]*\).*/\1/p' <<< "$stats")
  if [ "$abcLatches" = "$latches" ] && [ "$abcAnds" = "$ands" ]; then
    echo "$name: lat = $latches, and = $ands"
  else
    echo "$name: ours lat = $latches, and = $ands; berkeley-abc says: $stats"; status=1
  fi
done
exit $status
