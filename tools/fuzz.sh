#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ with clang (address, undefined
# and coverage instrumentation) and runs every one of them, starting from its
# seed corpus in tests/fuzz/corpus/<target>/, for SECONDS of wall time in
# all: the targets run side by side, as many at once as there are cores
# (FUZZ_JOBS to say otherwise), each for its share of the time. Prints the
# executions each run reached; fails when a target finds a crash, a leak or
# a broken invariant, whose input libFuzzer leaves in build-fuzz/findings/.
# CI calls it with about 120 seconds; longer runs by hand take the same
# argument, and TARGET names to run only those:
#
#   tools/fuzz.sh [SECONDS [TARGET...]]      e.g. tools/fuzz.sh 3600 check export
#
# The sanitizers bring their own allocator, so jemalloc stays out of this
# build.
set -euo pipefail

seconds=${1:-120}
shift || true
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
cores=$(nproc)

all=(gatewright gatescribe model_bnet model_booleannet model_boolnet model_sbml export check fixpoints trapspaces attractors
     info stg reach screen simulate options)
targets=("${@:-${all[@]}}")
jobs=${FUZZ_JOBS:-$cores}
[ "$jobs" -le "${#targets[@]}" ] || jobs=${#targets[@]}
[ "$jobs" -ge 1 ] || jobs=1

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DGATE_FUZZ=ON -DGATE_TESTS=OFF -DGATE_JEMALLOC=OFF >/dev/null
cmake --build "$build" -j "$cores" --target "${targets[@]/#/fuzz_}" >/dev/null

# Each target's share: the targets run in rounds of `jobs` at a time.
rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
per=$((seconds / rounds))
[ "$per" -ge 1 ] || per=1
mkdir -p "$build/findings"

# One run; its log holds libFuzzer's report and its final statistics.
fuzz() {
  local target=$1
  # New inputs go to a scratch corpus, so that the seeds in the source tree
  # stay as reviewed.
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  # libFuzzer runs on the main thread's 8 MiB stack: -max_len keeps the
  # parser's recursion over a line's nesting well inside it. SBML-qual takes
  # more bytes per operator, and its seeds (real models) are 7 to 16 KB.
  local rc=0 max_len=4096
  [ "$target" != model_sbml ] || max_len=16384
  LSAN_OPTIONS="suppressions=$root/tests/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
  "$build/tests/fuzz/fuzz_$target" -max_total_time="$per" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
      "$corpus" "$root/tests/fuzz/corpus/$target" > "$build/findings/$target.log" 2>&1 || rc=$?
  echo "$rc" > "$build/findings/$target.status"
}

running=0
for target in "${targets[@]}"; do
  fuzz "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=0
for target in "${targets[@]}"; do
  log="$build/findings/$target.log"
  rc=$(cat "$build/findings/$target.status")
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  rate=$(grep -o 'exec/s: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || echo "?")
  echo "fuzz_$target: $runs executions in $per s ($rate/s), exit status $rc"
  if [ "$rc" -ne 0 ]; then
    failed=1
    tail -40 "$log"
  fi
done
exit "$failed"
