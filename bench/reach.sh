#!/usr/bin/env bash
# Gatekit reach --update async from a few initial states of corpus models,
# side by side with a baseline build (the command from main): all zero, all
# one and two seeded random states per model, each run at most 60 s. Where
# both finish, their rows, summary and status must be the same bytes (the
# seconds aside); a difference is printed and fails the run. Writes a
# Markdown table to bench/reach-results.md.
#   bench/reach.sh [MODELS_DIR] [BASELINE_GATEKIT] [JOBS] [MODEL_PREFIX...]
# Without BASELINE_GATEKIT only this tree's build runs. The models are
# bbm-039, 079, 233 and 263 unless prefixes are given ("all": every model).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
models="${1:-$root/../shared/models}"
baseline="${2:-}"
jobs="${3:-4}"
shift $(($# < 3 ? $# : 3))
prefixes=("$@")
[ ${#prefixes[@]} -gt 0 ] || prefixes=(bbm-039 bbm-079 bbm-233 bbm-263)
build="$root/build-bench"
work="$build/reach"
out="$root/bench/reach-results.md"
"$root/tools/setup.sh" bench >/dev/null  # GNU time
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATE_BENCH=ON -DGATE_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target Gatekit >/dev/null
mkdir -p "$work"
export GATEKIT="$build/gatekit/Gatekit" BASELINE="$baseline" WORK="$work"

# "label<TAB>--init" lines for a model: all zero, all one, two random states
# seeded from its name.
initial_states() {
  local model="$1" first names
  first="$(awk -F',' '!/^#/ && NF > 1 && $1 !~ /^targets/ { t = $1; gsub(/[ \t]/, "", t); print t; exit }' "$model")"
  names="$("$GATEKIT" reach "$model" --update sync --init "$first=0" --quiet 2>/dev/null | head -1 | cut -f3-)"
  python3 - "$model" "$names" <<'EOF'
import random, sys, zlib
model, names = sys.argv[1], sys.argv[2].split('\t')
print("zero\t" + ",".join(n + "=0" for n in names))
print("one\t" + ",".join(n + "=1" for n in names))
for seed in (1, 2):
    draw = random.Random(zlib.crc32(model.encode()) + seed)
    print("random %d\t" % seed + ",".join(n + "=%d" % draw.randint(0, 1) for n in names))
EOF
}
export -f initial_states

# One run: "model label binary seconds", tab-separated; its output and
# status stay in $WORK for the comparison.
time_one() {
  local name="$1" label="$2" binary="$3" path="$4" model="$5" init="$6"
  local log="$WORK/$name.${label// /_}.$binary" status=0
  /usr/bin/time -f '%e' -o "$log.time" timeout 60 "$path" reach "$model" --update async --init "$init" \
    >"$log.out" 2>"$log.err" || status=$?
  echo "$status" >"$log.status"
  sed -i -E 's/ in [0-9.]+ s$/ in X s/' "$log.err"
  local cell
  if [ "$status" = 124 ]; then cell="> 60 s"; else cell="$(tail -1 "$log.time") s"; fi
  [ "$status" = 5 ] && cell="$cell, incomplete"
  printf '%s\t%s\t%s\t%s\n' "$name" "$label" "$binary" "$cell"
}
export -f time_one

run_model() {
  local model="$1" name
  name="$(basename "$model" .bnet)"
  initial_states "$model" | while IFS=$'\t' read -r label init; do
    time_one "$name" "$label" new "$GATEKIT" "$model" "$init"
    [ -z "$BASELINE" ] || time_one "$name" "$label" old "$BASELINE" "$model" "$init"
  done
}
export -f run_model

list=()
for prefix in "${prefixes[@]}"; do
  [ "$prefix" = all ] && prefix=""
  for model in "$models/$prefix"*.bnet; do [ -f "$model" ] && list+=("$model"); done
done
printf '%s\n' "${list[@]}" | sort -u | xargs -P "$jobs" -I{} bash -c 'run_model "$1"' _ {} | sort >"$work/runs.tsv"

# Where both finished, the same bytes.
differ=0
if [ -n "$baseline" ]; then
  for status in "$work"/*.new.status; do
    base="${status%.new.status}"
    [ "$(cat "$base.old.status")" = 124 ] && continue
    for part in out err status; do
      cmp -s "$base.new.$part" "$base.old.$part" || { echo "reach.sh: $(basename "$base") differs ($part)" >&2; differ=1; }
    done
  done
fi

{
  echo "| model | zero | one | random 1 | random 2 |"
  echo "|---|---|---|---|---|"
  awk -F'\t' '
    { cell[$1, $2, $3] = $4; names[$1] = 1 }
    function both(m, k) { c = cell[m, k, "new"]; if (c == "") c = "-"
                          if ((m, k, "old") in cell) c = c " (" cell[m, k, "old"] ")"; return c }
    END { for (m in names) print "| " m " | " both(m, "zero") " | " both(m, "one") " | " \
                                 both(m, "random 1") " | " both(m, "random 2") " |" }' "$work/runs.tsv" | sort
} >"$out"
echo "wrote $out"
exit "$differ"
