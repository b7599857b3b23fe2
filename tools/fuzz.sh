#!/usr/bin/env bash
# Builds the libFuzzer targets in build-fuzz/ with clang (address, undefined
# and coverage instrumentation) and runs each for half of SECONDS, starting
# from the seed corpus in tests/fuzz/corpus/. Prints the executions each run
# reached; fails when a target finds a crash, a leak or a broken invariant,
# whose input libFuzzer leaves in build-fuzz/findings/. CI calls it with about
# 120 seconds; longer runs by hand take the same argument. The sanitizers
# bring their own allocator, so jemalloc stays out of this build.
set -euo pipefail

seconds=${1:-120}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
jobs=$(nproc)

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DGATE_FUZZ=ON -DGATE_TESTS=OFF -DGATE_JEMALLOC=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_gatewright fuzz_gatescribe >/dev/null

per=$((seconds / 2))
[ "$per" -ge 1 ] || per=1
mkdir -p "$build/findings"
failed=0
for program in gatewright gatescribe; do
  # New inputs go to a scratch corpus, so that the seeds in the source tree
  # stay as reviewed.
  corpus="$build/corpus/$program"
  mkdir -p "$corpus"
  log="$build/findings/$program.log"
  # libFuzzer runs on the main thread's 8 MiB stack: -max_len keeps the
  # parser's recursion over a line's nesting well inside it.
  set +e
  "$build/tests/fuzz/fuzz_$program" -max_total_time="$per" -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$program-" -print_final_stats=1 \
      "$corpus" "$root/tests/fuzz/corpus/$program" > "$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz_$program: $runs executions in ${per} s, exit status $rc"
  if [ "$rc" -ne 0 ]; then
    failed=1
    tail -40 "$log"
  fi
done
exit "$failed"
