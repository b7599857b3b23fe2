#!/usr/bin/env bash
# Gatekit attractors on every corpus model, under async (every attractor,
# 60 s at most) and sync (at most 10,001 attractors, so that a model with
# more than 10^4 of them shows as such; 60 s at most), and Gatekit simulate
# making 10^6 asynchronous steps on the largest corpus model. Times and peak
# memory from GNU time. Writes a Markdown table to bench/attractors-results.md.
#   bench/attractors.sh [MODELS_DIR] [JOBS]
# JOBS runs go side by side (default 1; more is quicker and noisier).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
models="${1:-$root/../shared/models}"
jobs="${2:-1}"
build="$root/build-bench"
work="$build/attractors"
out="$root/bench/attractors-results.md"
"$root/tools/setup.sh" bench >/dev/null  # GNU time
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATE_BENCH=ON -DGATE_TESTS=OFF >/dev/null
cmake --build "$build" -j 4 --target Gatekit >/dev/null
mkdir -p "$work"
export GATEKIT="$build/gatekit/Gatekit" WORK="$work"

# One run: "model update status seconds MiB summary", tab-separated.
run_one() {
  local model="$1" update="$2" name log status=0
  name="$(basename "$model" .bnet)"
  log="$WORK/$name.$update"
  local limit=()
  [ "$update" = sync ] && limit=(--limit 10001)
  /usr/bin/time -f '%e %M' -o "$log.time" timeout 60 "$GATEKIT" attractors "$model" --update "$update" \
    "${limit[@]}" >/dev/null 2>"$log.err" || status=$?
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$update" "$status" \
    "$(awk '{printf "%s\t%.0f", $1, $2 / 1024}' "$log.time" | tail -1)" "$(head -1 "$log.err")"
}
export -f run_one
for update in async sync; do
  ls "$models"/*.bnet | xargs -P "$jobs" -I{} bash -c 'run_one "$1" '"$update" _ {}
done | sort >"$work/runs.tsv"

largest="$(for m in "$models"/*.bnet; do echo "$(grep -vc '^#' "$m") $m"; done | sort -n | tail -1 | cut -d' ' -f2)"
/usr/bin/time -f '%e %M' -o "$work/simulate.time" "$GATEKIT" simulate "$largest" --update async --init random \
  --steps 1000000 --quiet >/dev/null

{
  echo "| model | async | sync (at most 10,001) |"
  echo "|---|---|---|"
  awk -F'\t' '
    function cell(s, t, m, summary) {
      if (s == 124) return "> 60 s"
      if (s == 5) return t " s, " m " MiB, incomplete (" summary ")"
      return t " s, " m " MiB: " summary
    }
    { key = $1; text = cell($3, $4, $5, $6); sub(/ in [0-9.]+ s$/, "", text)
      if ($2 == "async") a[key] = text; else s[key] = text; names[key] = 1 }
    END { for (k in names) print "| " k " | " a[k] " | " s[k] " |" }' "$work/runs.tsv" | sort
  echo
  echo "simulate, 10^6 asynchronous steps on $(basename "$largest" .bnet): $(awk '{printf "%s s, %.0f MiB", $1, $2 / 1024}' "$work/simulate.time")"
} >"$out"
echo "wrote $out"
