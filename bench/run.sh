#!/usr/bin/env bash
# Times Gatewright, Gatescribe and the parse-only harness side by side on the
# generated inputs of bench/gen_network.cpp and prints a Markdown table: median
# seconds (hyperfine), peak memory (/usr/bin/time -v), the ratio to parse-only
# on the same input and the growth from the previous size. Run by hand for the
# numbers in bench/RESULTS.md; CI calls `bench/run.sh --smoke`, which runs tiny
# sizes in a few seconds and fails only when a program dies or hangs.
#
#   bench/run.sh [--smoke] [--shapes "a b ..."] [--max-size N] [--output FILE] [--stack]
#
# --stack also prints the stack frames of the programs' functions, as measured
# by -fstack-usage. Inputs are generated into a temporary directory, removed at
# the end; the build lives in build-bench/ at the top of the work tree.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
smoke=0
stack=0
output=""
shapes="random random-expr or-chain-left alternating all-inverted many-appended not-pushdown chain nest-paren nest-andor"
maxSize=10000000
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) smoke=1 ;;
    --stack) stack=1 ;;
    --shapes) shapes="$2"; shift ;;
    --max-size) maxSize="$2"; shift ;;
    --output) output="$2"; shift ;;
    *) echo "usage: bench/run.sh [--smoke] [--shapes LIST] [--max-size N] [--output FILE] [--stack]" >&2; exit 2 ;;
  esac
  shift
done

# Peak memory comes from GNU time, medians from hyperfine; tools/setup.sh test
# installs both.
[ -x /usr/bin/time ] || { echo "bench/run.sh: GNU time is needed (Debian package time)" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "bench/run.sh: hyperfine is needed (Debian package hyperfine)" >&2; exit 2; }

jobs=$(nproc)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGATE_BENCH=ON -DGATE_TESTS=OFF \
      -DCMAKE_CXX_FLAGS=-fstack-usage >/dev/null
cmake --build "$build" -j "$jobs" --target Gatewright Gatescribe gen_network parse_only >/dev/null

gen="$build/bench/gen_network"
declare -A binary=(
  [Gatewright]="$build/builder/Gatewright"
  [Gatescribe]="$build/converter/Gatescribe"
  [parse-only]="$build/bench/parse_only"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The programs each shape is meant for. Gatescribe stops at the first negation
# over a group, so it is not run on the shapes that have them; the a..z
# expressions are Gatescribe's input only.
programsFor() {
  case "$1" in
    random|not-pushdown) echo "Gatewright" ;;
    random-expr) echo "Gatescribe" ;;
    *) echo "Gatewright Gatescribe" ;;
  esac
}

if [ "$smoke" -eq 1 ]; then
  sizes="1000 2000"
  limit=20     # seconds one run may take before it counts as a hang
else
  sizes="10000 20000 50000 100000 200000 500000 1000000 2000000"
  limit=300
fi
# The shapes named in the targets go further: the chain to ten million literals.
extraSizes() {
  if [ "$smoke" -eq 0 ] && [ "$1" = chain ]; then echo 5000000 10000000; fi
}

# One measured program on one input: sets status, seconds and mib. A first run
# under GNU time gives the exit status and the peak memory and decides how many
# timed runs follow; hyperfine's median of those is the time.
measure() {
  local program=$1 input=$2 dir="$work/run"
  mkdir -p "$dir"
  local exe=${binary[$program]}
  local cmd="cd '$dir' && '$exe' < '$input' > /dev/null 2> '$dir/stderr'"
  local start end
  start=$(date +%s.%N)
  set +e
  timeout "$limit" /usr/bin/time -f '%x %M' -o "$dir/time" bash -c "$cmd"
  local rc=$?
  set -e
  end=$(date +%s.%N)
  if [ "$rc" -eq 124 ]; then
    status="timeout"; seconds=">$limit"; mib="-"; return
  fi
  # GNU time puts a line about a death by signal before the numbers; a death
  # that the shell saw instead shows as a status above 128.
  read -r status kib < <(tail -1 "$dir/time")
  if grep -q 'signal' "$dir/time"; then
    status="signal $(grep -o 'signal [0-9]*' "$dir/time" | head -1 | cut -d' ' -f2)"
  elif [ "$status" -gt 128 ]; then
    status="signal $((status - 128))"
  fi
  mib=$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')
  local first runs
  first=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
  if [ "$smoke" -eq 1 ]; then runs=2
  elif awk -v t="$first" 'BEGIN { exit !(t < 2) }'; then runs=7
  elif awk -v t="$first" 'BEGIN { exit !(t < 20) }'; then runs=3
  else runs=1
  fi
  if [ "$runs" -eq 1 ]; then
    seconds=$first
    return
  fi
  hyperfine --shell=bash --ignore-failure --runs "$runs" --style none \
            --export-csv "$dir/times.csv" "$cmd" >/dev/null 2>&1
  seconds=$(awk -F, 'NR == 2 { printf "%.3f", $4 }' "$dir/times.csv")
}

ratio() {
  awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9.]+$/ && b ~ /^[0-9.]+$/ && b > 0) printf "%.2f", a / b; else printf "-" }'
}

# The growth from the previous size, scaled to one doubling of the size
# (sizes step by 2 or 2.5): a linear program stays near 2.
perDoubling() {
  awk -v t="$1" -v tp="$2" -v n="$3" -v np="$4" 'BEGIN {
    if (t ~ /^[0-9.]+$/ && tp ~ /^[0-9.]+$/ && tp >= 0.02 && np > 0)
      printf "%.2f", exp(log(t / tp) * log(2) / log(n / np));
    else printf "-" }'
}

table="$work/table.md"
{
  echo "| shape | size | program | status | median s | peak MiB | x parse-only | x prev size | per doubling |"
  echo "|---|---:|---|---|---:|---:|---:|---:|---:|"
} > "$table"
cat "$table"

failed=0
declare -A previous previousSize stopped
for shape in $shapes; do
  for size in $sizes $(extraSizes "$shape"); do
    [ "$size" -le "$maxSize" ] || [ "$smoke" -eq 1 ] || continue
    input="$work/input.txt"
    "$gen" "$shape" "$size" 1 > "$input"
    measure parse-only "$input"
    floor=$seconds
    floorStatus=$status
    for program in parse-only $(programsFor "$shape"); do
      key="$shape/$program"
      [ -z "${stopped[$key]:-}" ] || continue
      if [ "$program" = parse-only ]; then
        status=$floorStatus
        seconds=$floor
        # mib was set by the parse-only measurement above.
      else
        measure "$program" "$input"
      fi
      line="| $shape | $size | $program | $status | $seconds | $mib | $(ratio "$seconds" "$floor") | $(ratio "$seconds" "${previous[$key]:-}") | $(perDoubling "$seconds" "${previous[$key]:-}" "$size" "${previousSize[$key]:-0}") |"
      echo "$line" | tee -a "$table"
      previous[$key]=$seconds
      previousSize[$key]=$size
      case "$status" in
        timeout|signal*) failed=1; stopped[$key]=1 ;;
        *) [ "$status" -le 6 ] || failed=1 ;;
      esac
      # A run near the limit would exceed it at the next size.
      if awk -v t="$seconds" -v l="$limit" 'BEGIN { exit !(t ~ /^[0-9.]+$/ && t * 2.5 > l) }'; then
        stopped[$key]=1
      fi
    done
    rm -f "$input"
  done
done

machine() {
  echo
  echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'),"\
       "$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) memory;"\
       "$(c++ --version | head -1); boolstuff $(pkg-config --modversion boolstuff-0.1);"\
       "$(hyperfine --version); sources at $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo "?")."
}
machine

if [ "$stack" -eq 1 ]; then
  echo
  echo "Stack frames (bytes, -fstack-usage, Release) of the programs' own functions (not those of the"
  echo "standard library inlined into them), largest first:"
  echo
  echo "| function | bytes | kind |"
  echo "|---|---:|---|"
  find "$build/tree" "$build/splitting" "$build/builder" "$build/converter" "$build/runtime" -name '*.su' \
      -exec cat {} + | grep -v '^/usr/' | sed -E 's/^[^:]*:[0-9]+:[0-9]+:(.*)\t([0-9]+)\t(.*)$/\2\t\1\t\3/' \
      | sort -t$'\t' -k1,1nr | head -30 | awk -F'\t' '{ printf "| `%s` | %s | %s |\n", $2, $1, $3 }'
fi

if [ -n "$output" ]; then
  { cat "$table"; machine; } > "$output"
fi

# The minimal trap spaces of the bundled models, clingo beside them where it is installed.
if [ "$smoke" -eq 1 ]; then "$root/bench/trapspaces.sh" --smoke >/dev/null || failed=1; fi

if [ "$failed" -ne 0 ]; then
  echo "bench/run.sh: a program died, hung or ended with an undocumented status (see the table)" >&2
  exit 1
fi
