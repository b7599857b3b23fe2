#!/usr/bin/env bash
# Runs Gatewright and Gatescribe under valgrind memcheck on every golden input
# (tests/golden/<program>/*.in) and on deep and wide generated inputs small
# enough for it, and fails on any memory error or definite or indirect leak.
# By hand or from .ci/run:
#
#   tools/valgrind_runs.sh [BUILD_DIR]
#
# BUILD_DIR (default build-valgrind/) is configured and built here, with the
# input generator of bench/, and with the C library's allocator: memcheck sees
# only the allocations that go through it, not those of a linked-in jemalloc.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build-valgrind}")
command -v valgrind >/dev/null || { echo "valgrind_runs.sh: valgrind is needed (Debian package valgrind)" >&2; exit 2; }

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGATE_TESTS=OFF -DGATE_BENCH=ON \
      -DGATE_JEMALLOC=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target Gatewright Gatescribe gen_network >/dev/null
declare -A exe=([gatewright]="$build/builder/Gatewright" [gatescribe]="$build/converter/Gatescribe")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
count=0
# One run: any of the programs' own statuses (0 to 6) is fine here; valgrind's
# error status, a signal or a program that did not start is not.
check() {
  local program=$1 input=$2 label=$3
  local dir="$work/run"
  rm -rf "$dir" && mkdir -p "$dir"
  set +e
  (cd "$dir" && valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
                         --log-file="$dir/valgrind.log" "${exe[$program]}" < "$input" > /dev/null 2>&1)
  local rc=$?
  set -e
  count=$((count + 1))
  if [ "$rc" -gt 6 ]; then
    echo "FAIL $program $label: status $rc"
    grep -E '^==[0-9]+== ' "$dir/valgrind.log" | head -40
    failed=$((failed + 1))
  else
    echo "ok   $program $label (status $rc)"
  fi
}

shopt -s nullglob
for program in gatewright gatescribe; do
  for input in "$root"/tests/golden/"$program"/*.in; do
    check "$program" "$input" "golden $(basename "$input" .in)"
  done
done

# Deep and wide inputs from the benchmark generator, sized for valgrind's pace.
gen="$build/bench/gen_network"
deep="chain:20000 nest-paren:5000 nest-andor:5000 or-chain-left:5000 alternating:5000 not-pushdown:3000"
wide="random:2000 all-inverted:2000 many-appended:2000 random-expr:2000"
for item in $deep $wide; do
  shape=${item%%:*}
  size=${item##*:}
  "$gen" "$shape" "$size" 7 > "$work/$shape.txt"
  case "$shape" in
    random|not-pushdown) programs="gatewright" ;;
    random-expr) programs="gatescribe" ;;
    *) programs="gatewright gatescribe" ;;
  esac
  for program in $programs; do
    check "$program" "$work/$shape.txt" "$shape $size"
  done
done

echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
