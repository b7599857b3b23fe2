#!/usr/bin/env bash
# Loads the binary AIGER export of a few real models into berkeley-abc
# (read_aiger; print_stats) and checks that its latch and AND counts equal
# the L and A of our ASCII export of the same network. Skips (status 77) when
# berkeley-abc or the models folder is absent; tools/setup.sh installs abc.
#
#   abc_counts.sh GATEKIT GATEWRIGHT MODELS_DIR WORKDIR
set -uo pipefail
gatekit=$(realpath "$1"); gatewright=$(realpath "$2"); models=$3; work=$4
if ! command -v berkeley-abc >/dev/null; then
  echo "abc_counts.sh: berkeley-abc is not installed, skipped"; exit 77
fi
if [ ! -d "$models" ]; then
  echo "abc_counts.sh: no models in $models, skipped"; exit 77
fi
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 2
status=0
for name in bbm-007_CORTICAL-AREA-DEVELOPMENT faure_cellcycle bbm-146_BUDDING-YEAST-FAURE-2009 \
            bbm-248_DIABETES-METABOLIC-DISTURBANCE bbm-243_RHEUMATOID-ARTHRITIS-MULTI-CELLULAR; do
  model="$models/$name.bnet"
  [ -f "$model" ] || { echo "$name: missing"; status=1; continue; }
  "$gatekit" import "$model" --map map > input && "$gatewright" < input > report || { status=1; continue; }
  "$gatekit" export --map map --report report --log Gatewright.log --format aig > "$name.aig" &&
    "$gatekit" export --map map --report report --log Gatewright.log --format aag > "$name.aag" ||
    { status=1; continue; }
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
