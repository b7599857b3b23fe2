#!/usr/bin/env bash
# Runs every program under a limit on its address space (ulimit -v), from
# FROM_KB upward to TO_KB, on small bundled inputs and on the models named in
# SWEEP_MODELS, and prints for each case the ranges of limits that ended alike
# and the lowest limit from which it always started. A run may end in one of
# three ways: the status and output an unlimited run gives, status 6 with the
# program's out-of-memory message, or, where the limit is too low for the
# system to load the program at all, the loader's status 127 and its message
# ("error while loading shared libraries", "cannot allocate TLS data
# structures", or a bare "out of memory" while it relocates); near that floor the two last alternate, as the layout of the
# address space changes from run to run. Gatekit attractors may also end
# with status 5 and its INCOMPLETE message that the BDDs ran out of the
# memory left to them. With SWEEP_PYTHON=only the cases are the Python
# module's calls instead, run by the interpreter it is built for: a call may
# also end with status 1 and a MemoryError (or the import's ImportError or
# OSError, where it cannot map a library or read a folder), and below the
# limit the interpreter itself starts at, with its own fatal error. Anything else
# (a signal, an abort, another status, other output) fails the sweep. The
# ctests cli.memory_limits and python.memory_limits run it; by hand:
#
#   [SWEEP_MODELS="model ..."] [SWEEP_JOBS=N] [SWEEP_PYTHON=only] \
#     tools/memory_sweep.sh BUILD_DIR [FROM_KB [TO_KB [STEP [REPEAT]]]]
#
# (defaults 8000, 65536, 250 and 1). STEP is in KB, or a percentage (10%)
# for limits that grow by that share each step, which covers 8 MB to 1 GB in
# about fifty. Each limit runs REPEAT times, since the layout of the address
# space changes from run to run. Every model of SWEEP_MODELS adds convert,
# fixpoints --count and bounded listings of its steady states, trap spaces and
# asynchronous attractors (a synchronous --limit has to rule out every
# attractor that comes earlier, on these models the whole search); rings of negations (10^4 nodes, and smaller ones where the
# attractor search ends) are always swept; SWEEP_JOBS
# cases run at once (default 1); a model that is absent skips the whole
# sweep (status 77). For the corpus's hardest models:
#
#   SWEEP_MODELS="$(ls ../shared/models/bbm-{243,252,261}_*.bnet)" SWEEP_JOBS=4 \
#     tools/memory_sweep.sh build 8000 1048576 10%
set -uo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage="usage: memory_sweep.sh BUILD_DIR [FROM_KB [TO_KB [STEP_KB [REPEAT]]]]"
build=$(realpath "${1:?$usage}")
from=${2:-8000}
to=${3:-65536}
step=${4:-250}
repeat=${5:-1}
jobs=${SWEEP_JOBS:-1}
gatewright="$build/builder/Gatewright"
gatescribe="$build/converter/Gatescribe"
gatekit="$build/gatekit/Gatekit"
for exe in "$gatewright" "$gatescribe" "$gatekit"; do
  [ -x "$exe" ] || { echo "memory_sweep.sh: $exe is not a program" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
model="$root/examples/models/bbm-017_DIFFERENTIATION-OF-T-LYMPHOCYTES.bnet"
gut="$root/examples/models/bbm-064_METABOLIC-INTERACTIONS-IN-GUT-MICROBIOME.bnet"
network="$root/examples/network.txt"

# The files export and check read, made without a limit.
mkdir -p "$work/files"
(cd "$work/files" &&
  "$gatekit" import "$model" --quiet --map map > input &&
  "$gatewright" < input > report &&
  "$gatescribe" < "$network" > entries) || { echo "memory_sweep.sh: the unlimited runs failed" >&2; exit 2; }
gut_sbml="${gut%.bnet}.sbml"
# Rings of negations, v0 = !v1, ..., the last = !v0: one long cycle through
# every node, whose BDDs grow with the ring.
for n in 100 1000 10000; do
  awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "v%d, !v%d\n", i, (i + 1) % n }' > "$work/files/ring$n.bnet"
done
rings="$work/files/ring"

# name, program, input file for standard input, arguments
cases=(
  "Gatewright|$gatewright|$network|"
  "Gatescribe|$gatescribe|$network|"
  "Gatewright --help|$gatewright|/dev/null|--help"
  "Gatekit import|$gatekit|/dev/null|import $model --map map"
  "Gatekit export|$gatekit|/dev/null|export --map $work/files/map --report $work/files/report --log $work/files/Gatewright.log --format bnet"
  "Gatekit check|$gatekit|/dev/null|check $work/files/input $work/files/report $work/files/Gatewright.log"
  "Gatekit check --entries|$gatekit|/dev/null|check --entries $network $work/files/entries"
  "Gatekit convert|$gatekit|/dev/null|convert $model --format bnet --quiet"
  "Gatekit fixpoints|$gatekit|/dev/null|fixpoints $gut --quiet"
  "Gatekit fixpoints --count|$gatekit|/dev/null|fixpoints $gut --count --quiet"
  "Gatekit trapspaces|$gatekit|/dev/null|trapspaces $gut --quiet"
  "Gatekit attractors|$gatekit|/dev/null|attractors $gut --update async --quiet"
  "Gatekit attractors --update sync|$gatekit|/dev/null|attractors $gut --update sync --quiet"
  "Gatekit fixpoints --count ring 10^4|$gatekit|/dev/null|fixpoints ${rings}10000.bnet --count --quiet"
  "Gatekit attractors sync ring 10^4|$gatekit|/dev/null|attractors ${rings}10000.bnet --update sync --limit 1 --quiet"
  "Gatekit attractors sync ring 1000|$gatekit|/dev/null|attractors ${rings}1000.bnet --update sync --limit 2 --quiet"
  "Gatekit attractors async ring 100|$gatekit|/dev/null|attractors ${rings}100.bnet --update async --limit 2 --quiet"
  "Gatekit simulate|$gatekit|/dev/null|simulate $gut --update async --init random --runs 3 --quiet"
  "Gatekit info|$gatekit|/dev/null|info $gut"
  "Gatekit stg|$gatekit|/dev/null|stg $gut --update async --quiet"
  "Gatekit reach|$gatekit|/dev/null|reach $gut --update async --init v_Coprobacillus=1,v_Mollicutes=1 --quiet"
  "Gatekit reach --update sync|$gatekit|/dev/null|reach $gut --update sync --init v_Blautia=1 --quiet"
)
# The Python module's calls, each printing its result: the code holds no
# blanks, since the arguments are split at them.
python="${SWEEP_PYTHON_EXECUTABLE:-/usr/bin/python3}"
gatekit_module="__import__('gatekit')"
python_cases=(
  "Python load sbml|$python|/dev/null|-c print($gatekit_module.load('$gut_sbml').nodes)"
  "Python count_fixpoints ring 10^4|$python|/dev/null|-c print($gatekit_module.load('${rings}10000.bnet').count_fixpoints())"
  "Python fixpoints as_array ring 1000|$python|/dev/null|-c print($gatekit_module.load('${rings}1000.bnet').fixpoints(as_array=True).shape)"
  "Python trap_spaces ring 1000|$python|/dev/null|-c print($gatekit_module.load('${rings}1000.bnet').trap_spaces().as_array().shape)"
  "Python fixpoints listing|$python|/dev/null|-c print(len(list($gatekit_module.load('$gut').fixpoints())))"
)
if [ "${SWEEP_PYTHON:-}" = only ]; then
  [ -d "$build/python/gatekit" ] || { echo "memory_sweep.sh: $build has no Python module: skipped"; exit 77; }
  export PYTHONPATH="$build/python"
  # NumPy's threaded OpenBLAS, where installed, reserves a large buffer per
  # core as it loads and retries forever when the address-space limit
  # refuses one: one thread keeps its load within the limits swept here.
  export OPENBLAS_NUM_THREADS=1
  cases=("${python_cases[@]}")
fi
for extra in ${SWEEP_MODELS:-}; do
  # Absent models (the shared corpus is not everywhere) skip the sweep.
  [ -r "$extra" ] || { echo "memory_sweep.sh: $extra is absent: skipped"; exit 77; }
  extra=$(realpath "$extra")
  if [ "${SWEEP_PYTHON:-}" = only ]; then
    cases+=(
      "Python count_fixpoints $(basename "$extra")|$python|/dev/null|-c print($gatekit_module.load('$extra').count_fixpoints())"
      "Python trap_spaces limit=100 $(basename "$extra")|$python|/dev/null|-c print($gatekit_module.load('$extra').trap_spaces(limit=100).as_array().shape)"
    )
    continue
  fi
  cases+=(
    "Gatekit convert $(basename "$extra")|$gatekit|/dev/null|convert $extra --format bnet --quiet"
    "Gatekit fixpoints --count $(basename "$extra")|$gatekit|/dev/null|fixpoints $extra --count --quiet"
    "Gatekit fixpoints --limit 100 $(basename "$extra")|$gatekit|/dev/null|fixpoints $extra --limit 100 --quiet"
    "Gatekit trapspaces --limit 100 $(basename "$extra")|$gatekit|/dev/null|trapspaces $extra --limit 100 --quiet"
    "Gatekit attractors --limit 5 $(basename "$extra")|$gatekit|/dev/null|attractors $extra --update async --limit 5 --quiet"
  )
done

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

# What a limited run shows: "same" (as without a limit), "6", "5" (the
# attractors' BDDs out of memory), "127", or "broken: ..." for anything the
# programs do not promise.
outcome() {
  local name=$1 dir=$2 expected=$3
  local rc
  rc=$(cat "$dir/status")
  local program=${name%% *}
  if [ "$program" = Python ]; then
    python_outcome "$dir" "$expected"
    return
  fi
  case "$rc" in
    "$(cat "$expected/status")")
      if cmp -s "$dir/out" "$expected/out" && cmp -s "$dir/err" "$expected/err"; then echo same
      elif [ "$rc" = 6 ] && grep -q "^$program: out of memory" "$dir/err"; then echo 6
      elif [ "$rc" = 5 ] && bdds_out_of_memory "$dir/err"; then echo 5
      else echo "broken: status $rc with other output"; fi ;;
    5)
      if bdds_out_of_memory "$dir/err"; then echo 5
      else echo "broken: status 5 without the message: $(head -c 200 "$dir/err")"; fi ;;
    6)
      if grep -q "^$program: out of memory" "$dir/err"; then echo 6
      else echo "broken: status 6 without the message: $(head -c 200 "$dir/err")"; fi ;;
    127)
      if grep -qE "error while loading shared libraries|cannot allocate TLS data structures|^out of memory$" "$dir/err"; then echo 127
      else echo "broken: status 127: $(head -c 200 "$dir/err")"; fi ;;
    *)
      if [ "$rc" -gt 128 ]; then echo "broken: signal $((rc - 128))"
      else echo "broken: status $rc: $(head -c 200 "$dir/err")"; fi ;;
  esac
}

# What a limited run of the interpreter shows: "same", "memory" (status 1,
# a MemoryError, or where the import cannot map a library or read a folder
# an ImportError or the OSError of ENOMEM), "127" (the loader),
# "interpreter" (Python's own fatal error before it has started), or
# "broken: ...".
python_outcome() {
  local dir=$1 expected=$2
  local rc last
  rc=$(cat "$dir/status")
  last=$(tail -n 1 "$dir/err")
  if [ "$rc" = "$(cat "$expected/status")" ] && cmp -s "$dir/out" "$expected/out" && cmp -s "$dir/err" "$expected/err"; then
    echo same
  elif [ "$rc" = 1 ] && [[ "$last" =~ ^(MemoryError|ImportError|OSError:\ \[Errno\ 12\]) ]] && [ ! -s "$dir/out" ]; then
    echo memory
  elif [ "$rc" = 1 ] && grep -q "^ImportError: " "$dir/err" && [ ! -s "$dir/out" ]; then
    # NumPy's import out of memory ends with a page of advice after the
    # ImportError, rather than with it.
    echo memory
  elif [ "$rc" = 127 ] && grep -qE "error while loading shared libraries|cannot allocate TLS data structures|^out of memory$" "$dir/err"; then
    echo 127
  elif { [ "$rc" = 1 ] || [ "$rc" = 134 ]; } &&
       grep -qE "^(Python runtime state: preinitialized|lost sys\.stderr)" "$dir/err"; then
    echo interpreter
  elif [ "$rc" -gt 128 ]; then
    echo "broken: signal $((rc - 128))"
  else
    echo "broken: status $rc: $(head -c 200 "$dir/err")"
  fi
}

# Gatekit attractors stopped where its BDDs outgrew the memory left to them.
bdds_out_of_memory() {
  grep -q "^Gatekit attractors: INCOMPLETE: stopped at the memory the BDDs may take" "$1"
}

rank() {
  case "$1" in
    broken*) echo 4 ;;
    127 | interpreter) echo 3 ;;
    6 | 5 | memory) echo 2 ;;
    same) echo 1 ;;
    *) echo 0 ;;
  esac
}

describe() {
  case "$1" in
    same) echo "the same status and output as without a limit" ;;
    6) echo "status 6, out of memory" ;;
    5) echo "status 5, the BDDs out of memory" ;;
    127) echo "status 127: the system cannot load the program" ;;
    memory) echo "status 1, MemoryError (or the import out of memory)" ;;
    interpreter) echo "status 1: the interpreter cannot start" ;;
    *) echo "$1" ;;
  esac
}

# The next limit after `limit`: STEP KB more, or STEP percent more; TO_KB
# itself is always the last.
next_limit() {
  local next
  if [[ "$step" == *% ]]; then
    local grow=$(($1 * ${step%\%} / 100))
    next=$(($1 + (grow > 0 ? grow : 1)))
  else
    next=$(($1 + step))
  fi
  if [ "$1" -lt "$to" ] && [ "$next" -gt "$to" ]; then next=$to; fi
  echo "$next"
}

# Sweeps case `index`, printing its ranges; fails where a run broke.
sweep() {
  local index=$1 name program input args
  IFS='|' read -r name program input args <<< "${cases[$index]}"
  local expected="$work/expected.$index" scratch="$work/run.$index"
  run "$program" "$input" "$args" "" "$expected"
  local status
  status=$(cat "$expected/status")
  # A count that gives up ends so without a limit too: status 6, or for
  # Python status 1 with a MemoryError.
  local gives_up=0
  if [[ "$name" == Python* ]] && [ "$status" = 1 ] && [[ "$(tail -n 1 "$expected/err")" == MemoryError* ]]; then
    gives_up=1
  fi
  if [ "$status" != 0 ] && [ "$status" != 5 ] && [ "$status" != 6 ] && [ "$gives_up" = 0 ]; then
    echo "memory_sweep.sh: $name fails without a limit (status $status)"
    return 2
  fi
  echo "$name:"
  local unloaded="" first=$from last="" current="" seen result limit r broke=0
  for ((limit = from; limit <= to; limit = $(next_limit "$limit"))); do
    seen=""
    for ((r = 0; r < repeat; r++)); do
      run "$program" "$input" "$args" "$limit" "$scratch"
      result=$(outcome "$name" "$scratch" "$expected")
      # Of several runs at one limit the worst counts: broken, then 127,
      # then 6, then the unlimited ending.
      if [ "$(rank "$result")" -gt "$(rank "$seen")" ]; then seen=$result; fi
    done
    if [ "$seen" = 127 ] || [ "$seen" = interpreter ]; then unloaded=$limit; fi
    [[ "$seen" == broken* ]] && broke=1
    if [ "$seen" != "$current" ]; then
      [ -n "$current" ] && printf '  %7s - %7s KB: %s\n' "$first" "$last" "$(describe "$current")"
      current=$seen first=$limit
    fi
    last=$limit
  done
  printf '  %7s - %7s KB: %s\n' "$first" "$last" "$(describe "$current")"
  if [ -z "$unloaded" ]; then echo "  starts at every limit swept"
  elif [ "$unloaded" -ge "$last" ]; then echo "  never starts"
  else echo "  starts at every limit above $unloaded KB"; fi
  return "$broke"
}

# The cases run SWEEP_JOBS at a time; their reports come out in order. Each
# leaves its status in a file: a job that `wait -n` has reaped is no longer
# a child that `wait PID` can ask.
failed=0
for index in "${!cases[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  { sweep "$index" > "$work/report.$index" 2>&1; echo $? > "$work/status.$index"; } &
done
wait
for index in "${!cases[@]}"; do
  case $(cat "$work/status.$index" 2>/dev/null || echo 1) in
    0) ;;
    2) failed=2 ;;
    *) [ "$failed" = 0 ] && failed=1 ;;
  esac
  cat "$work/report.$index"
done
if [ "$failed" = 1 ]; then
  echo "memory_sweep.sh: a run ended in a way the programs do not promise" >&2
fi
exit "$failed"
