#!/usr/bin/env bash
# Runs every program under a limit on its address space (ulimit -v), from
# FROM_KB upward in steps of STEP_KB to TO_KB, on a small bundled input, and
# prints for each program the ranges of limits that ended alike and the
# lowest limit from which it always started. A run may end in one of three
# ways: status 0 with the output an unlimited run gives, status 6 with the
# program's out-of-memory message, or, where the limit is too low for the
# system to load the program at all, the loader's status 127 and its message
# ("error while loading shared libraries", "cannot allocate TLS data
# structures"); near that floor the two last alternate, as the layout of the
# address space changes from run to run. Anything else (a signal, an abort,
# another status, other output) fails the sweep. The ctest cli.memory_limits
# runs it; by hand:
#
#   tools/memory_sweep.sh BUILD_DIR [FROM_KB [TO_KB [STEP_KB [REPEAT]]]]
#
# (defaults 8000, 65536, 250 and 1: each limit REPEAT times, since the layout
# of the address space changes from run to run).
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage="usage: memory_sweep.sh BUILD_DIR [FROM_KB [TO_KB [STEP_KB [REPEAT]]]]"
build=$(realpath "${1:?$usage}")
from=${2:-8000}
to=${3:-65536}
step=${4:-250}
repeat=${5:-1}
gatewright="$build/builder/Gatewright"
gatescribe="$build/converter/Gatescribe"
gatekit="$build/gatekit/Gatekit"
for exe in "$gatewright" "$gatescribe" "$gatekit"; do
  [ -x "$exe" ] || { echo "memory_sweep.sh: $exe is not a program" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
model="$root/examples/models/bbm-017_DIFFERENTIATION-OF-T-LYMPHOCYTES.bnet"
network="$root/examples/network.txt"

# The files export and check read, made without a limit.
mkdir -p "$work/files"
(cd "$work/files" &&
  "$gatekit" import "$model" --map map > input &&
  "$gatewright" < input > report &&
  "$gatescribe" < "$network" > entries) || { echo "memory_sweep.sh: the unlimited runs failed" >&2; exit 2; }

# name, program, input file for standard input, arguments
cases=(
  "Gatewright|$gatewright|$network|"
  "Gatescribe|$gatescribe|$network|"
  "Gatewright --help|$gatewright|/dev/null|--help"
  "Gatekit import|$gatekit|/dev/null|import $model --map map"
  "Gatekit export|$gatekit|/dev/null|export --map $work/files/map --report $work/files/report --log $work/files/Gatewright.log --format bnet"
  "Gatekit check|$gatekit|/dev/null|check $work/files/input $work/files/report $work/files/Gatewright.log"
  "Gatekit check --entries|$gatekit|/dev/null|check --entries $network $work/files/entries"
)

# Runs one case in a fresh folder, under `limit` KB or none (""), leaving
# stdout, stderr and the status there.
run() {
  local program=$1 input=$2 args=$3 limit=$4 dir=$5
  rm -rf "$dir" && mkdir -p "$dir"
  # shellcheck disable=SC2086  # the arguments hold no blanks
  (cd "$dir" && bash -c 'if [ -n "$1" ]; then ulimit -v "$1"; fi; shift; exec "$@"' _ "$limit" \
      "$program" $args < "$input" > out 2> err) 2> /dev/null
  echo $? > "$dir/status"
}

# What a limited run shows: "0", "6", "127", or "broken: ..." for anything
# the programs do not promise.
outcome() {
  local name=$1 dir=$2 expected=$3
  local rc
  rc=$(cat "$dir/status")
  local program=${name%% *}
  case "$rc" in
    0)
      if cmp -s "$dir/out" "$expected/out" && cmp -s "$dir/err" "$expected/err"; then echo 0
      else echo "broken: status 0 with other output"; fi ;;
    6)
      if grep -q "^$program: out of memory" "$dir/err"; then echo 6
      else echo "broken: status 6 without the message: $(head -c 200 "$dir/err")"; fi ;;
    127)
      if grep -qE "error while loading shared libraries|cannot allocate TLS data structures" "$dir/err"; then echo 127
      else echo "broken: status 127: $(head -c 200 "$dir/err")"; fi ;;
    *)
      if [ "$rc" -gt 128 ]; then echo "broken: signal $((rc - 128))"
      else echo "broken: status $rc: $(head -c 200 "$dir/err")"; fi ;;
  esac
}

rank() {
  case "$1" in
    broken*) echo 4 ;;
    127) echo 3 ;;
    6) echo 2 ;;
    0) echo 1 ;;
    *) echo 0 ;;
  esac
}

describe() {
  case "$1" in
    0) echo "status 0, the same output as without a limit" ;;
    6) echo "status 6, out of memory" ;;
    127) echo "status 127: the system cannot load the program" ;;
    *) echo "$1" ;;
  esac
}

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name program input args <<< "$entry"
  expected="$work/expected"
  run "$program" "$input" "$args" "" "$expected"
  if [ "$(cat "$expected/status")" != 0 ]; then
    echo "memory_sweep.sh: $name fails without a limit" >&2
    exit 2
  fi
  echo "$name:"
  unloaded=""
  first=$from last="" current=""
  for ((limit = from; limit <= to; limit += step)); do
    seen=""
    for ((r = 0; r < repeat; r++)); do
      run "$program" "$input" "$args" "$limit" "$work/run"
      result=$(outcome "$name" "$work/run" "$expected")
      # Of several runs at one limit the worst counts: broken, then 127,
      # then 6, then 0.
      if [ "$(rank "$result")" -gt "$(rank "$seen")" ]; then seen=$result; fi
    done
    [ "$seen" = 127 ] && unloaded=$limit
    [[ "$seen" == broken* ]] && failed=1
    if [ "$seen" != "$current" ]; then
      [ -n "$current" ] && printf '  %6s - %6s KB: %s\n' "$first" "$last" "$(describe "$current")"
      current=$seen first=$limit
    fi
    last=$limit
  done
  printf '  %6s - %6s KB: %s\n' "$first" "$last" "$(describe "$current")"
  if [ -z "$unloaded" ]; then echo "  starts at every limit swept"
  elif [ "$unloaded" -ge "$to" ]; then echo "  never starts"
  else echo "  starts at every limit from $((unloaded + step)) KB"; fi
done
if [ "$failed" -ne 0 ]; then
  echo "memory_sweep.sh: a run ended in a way the programs do not promise" >&2
fi
exit "$failed"
