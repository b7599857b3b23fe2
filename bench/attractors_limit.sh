#!/usr/bin/env bash
# Gatekit attractors --limit on every corpus model, side by side with a
# baseline build (the command from main): under async and sync with
# --limit 1 and 10, and under async with every free input held at 1 and
# --limit 1; then one wide OR (--limit 1, sync) and negative rings (async,
# --limit 1). Each run at most 10 s. Writes a Markdown table to
# bench/attractors-limit-results.md.
#   bench/attractors_limit.sh [MODELS_DIR] [BASELINE_GATEKIT] [JOBS]
# Without BASELINE_GATEKIT only this tree's build runs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
models="${1:-$root/../shared/models}"
baseline="${2:-}"
jobs="${3:-4}"
build="$root/build-bench"
work="$build/attractors-limit"
out="$root/bench/attractors-limit-results.md"
"$root/tools/setup.sh" bench >/dev/null  # GNU time
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATE_BENCH=ON -DGATE_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target Gatekit >/dev/null
mkdir -p "$work"
export GATEKIT="$build/gatekit/Gatekit" BASELINE="$baseline" WORK="$work"

# The free inputs of a .bnet model: names read but never defined, and
# targets whose rule is their own name.
inputs() {
  awk -F',' '!/^#/ && NF > 1 && $1 !~ /^targets/ {
      t = $1; gsub(/[ \t]/, "", t); r = substr($0, index($0, ",") + 1); gsub(/[ \t]/, "", r)
      defined[t] = 1; if (r == t) self[t] = 1
      n = split(r, w, /[^A-Za-z0-9_.]+/); for (i = 1; i <= n; i++) if (w[i] != "") read[w[i]] = 1 }
    END { for (x in read) if (!(x in defined) && x !~ /^[01]$/ && x != "true" && x != "false") print x
          for (x in self) print x }' "$1" | sort
}
export -f inputs

# One run: "case binary seconds summary", tab-separated.
time_one() {
  local name="$1" label="$2" binary="$3"; shift 3
  local log="$WORK/$name.$label" status=0
  /usr/bin/time -f '%e' -o "$log.time" timeout 10 "$binary" attractors "$@" >/dev/null 2>"$log.err" || status=$?
  local cell
  if [ "$status" = 124 ]; then cell="> 10 s"; else cell="$(tail -1 "$log.time") s"; fi
  [ "$status" = 5 ] && cell="$cell, incomplete"
  printf '%s\t%s\t%s\n' "$name" "$label" "$cell"
}
export -f time_one

run_model() {
  local model="$1" name fixes=()
  name="$(basename "$model" .bnet)"
  for input in $(inputs "$model"); do fixes+=(--fix "$input=1"); done
  for binary in new old; do
    local path="$GATEKIT"
    if [ "$binary" = old ]; then [ -n "$BASELINE" ] || continue; path="$BASELINE"; fi
    time_one "$name" "$binary async 1" "$path" "$model" --update async --limit 1
    time_one "$name" "$binary async 10" "$path" "$model" --update async --limit 10
    time_one "$name" "$binary sync 1" "$path" "$model" --update sync --limit 1
    time_one "$name" "$binary fixed 1" "$path" "$model" --update async --limit 1 "${fixes[@]}"
  done
}
export -f run_model

python3 -c "n=20000
print('y, ' + ' | '.join(f'x{i}' for i in range(n)))" >"$work/wide_or.bnet"
for n in 1000 10000; do
  python3 -c "n=$n
print('x0, !x%d' % (n - 1))
for i in range(1, n): print(f'x{i}, x{i-1}')" >"$work/ring$n.bnet"
done
{
  ls "$models"/*.bnet "$models"/large/*.bnet | xargs -P "$jobs" -I{} bash -c 'run_model "$1"' _ {}
  for binary in new old; do
    path="$GATEKIT"
    if [ "$binary" = old ]; then [ -n "$BASELINE" ] || continue; path="$BASELINE"; fi
    time_one wide_or_20000 "$binary sync 1" "$path" "$work/wide_or.bnet" --update sync --limit 1
    for n in 1000 10000; do time_one "ring$n" "$binary async 1" "$path" "$work/ring$n.bnet" --update async --limit 1; done
  done
} | sort >"$work/runs.tsv"

{
  echo "| model | async --limit 1 | async --limit 10 | sync --limit 1 | inputs at 1, async --limit 1 |"
  echo "|---|---|---|---|---|"
  awk -F'\t' '
    { split($2, p, " "); key = p[2] " " p[3]; cell[$1, p[1], key] = $3; names[$1] = 1 }
    function both(m, k) { c = cell[m, "new", k]; if (c == "") c = "-"
                          if ((m, "old", k) in cell) c = c " (" cell[m, "old", k] ")"; return c }
    END { for (m in names) print "| " m " | " both(m, "async 1") " | " both(m, "async 10") " | " \
                                 both(m, "sync 1") " | " both(m, "fixed 1") " |" }' "$work/runs.tsv" | sort
} >"$out"
echo "wrote $out"
