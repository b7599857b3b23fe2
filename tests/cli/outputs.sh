#!/usr/bin/env bash
# What only a whole process shows about the files the programs write:
# Gatekit's outputs against its redirected standard streams, the temporary
# files that SIGTERM, SIGINT and SIGPIPE leave behind (none), and Gatewright's
# tree log, which a second run in the same folder never mixes with its own.
# Usage: outputs.sh GATEKIT GATEWRIGHT MODEL WORKED_EXAMPLE WORKDIR
# (WORKED_EXAMPLE: a Gatewright input with its .log beside it).
set -u
gatekit=$1 gatewright=$2 model=$3 example=$4 work=$5
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# The hidden files left in the working directory.
hidden() { find . -maxdepth 2 -name '.*' ! -name . -printf '%P\n' | sort | tr '\n' ' '; }

# Gatekit against its own standard streams: an output on the regular file
# standard output or standard error writes to is refused before anything is
# written.
#   redirection  option and file, after "will not write "  command
cases=(
  '>f'  "--map 'f': it is the file standard output writes to" "import $model --quiet --map f"
  '>f'  "--map '/dev/stdout': it is the file standard output writes to" "import $model --quiet --map /dev/stdout"
  '>f'  "--map '/dev/stdout': it is the file standard output writes to" "convert $model --format sif --quiet --map /dev/stdout"
  '2>f' "--map '/dev/stderr': it is the file standard error writes to" "import $model --quiet --map /dev/stderr"
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  redirection=${cases[i]} message=${cases[i + 1]} command=${cases[i + 2]}
  echo "earlier" > f
  eval "\"$gatekit\" $command 2>err $redirection"
  rc=$?
  shown=$(cat err)
  [ "$redirection" = '2>f' ] && shown=$(cat f)
  expected="Gatekit ${command%% *}: will not write $message"
  [ "$rc" = 2 ] && [ "$shown" = "$expected" ] || fail "$command $redirection: status $rc, '$shown'"
  [ "$redirection" = '>f' ] && [ -s f ] && fail "$command $redirection: standard output was written"
  [ -z "$(hidden)" ] || fail "$command $redirection: left $(hidden)"
done
# Standard output that is a file the command reads, appended to or not:
# refused before anything is written, the file as it was.
cp "$model" m.bnet
"$gatekit" import m.bnet --quiet --map m.map > /dev/null && "$gatekit" convert m.bnet --format bnet --quiet --report m.report --log m.log > /dev/null
cases=(
  'm.bnet' "trapspaces m.bnet"
  'm.bnet' "fixpoints m.bnet --quiet"
  'm.bnet' "attractors m.bnet --update sync"
  'm.bnet' "simulate m.bnet --update async"
  'm.bnet' "import m.bnet --quiet"
  'm.bnet' "convert m.bnet --format bnet -o -"
  'm.map' "export --map m.map --report m.report --log m.log --format sif"
  'm.log' "check --model m.bnet m.report m.log"
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  file=${cases[i]} command=${cases[i + 1]}
  cp "$file" before
  for append in '>>' '1<>'; do
    eval "\"$gatekit\" $command 2>err $append $file"
    rc=$?
    expected="Gatekit ${command%% *}: will not write standard output: it is the file read as '$file'"
    [ "$rc" = 2 ] && [ "$(cat err)" = "$expected" ] || fail "$command $append $file: status $rc, '$(cat err)'"
    cmp -s before "$file" || fail "$command $append $file: the file changed"
  done
done
rm -f m.bnet m.map m.report m.log before err

# /dev/stdout is fine where nothing else writes to standard output.
"$gatekit" convert "$model" --format sif --quiet --map map > sif
"$gatekit" convert "$model" --format sif --quiet -o /dev/stdout > f && cmp -s f sif ||
  fail "convert -o /dev/stdout > f: '$(cat f)'"
"$gatekit" convert "$model" --format sif --quiet -o /dev/null --map /dev/stdout > f && cmp -s f map ||
  fail "convert --map /dev/stdout > f: '$(cat f)'"
rm -f f sif map err

# Waits until a hidden temporary file appears, at most 10 s.
awaitTemporary() {
  for _ in $(seq 100); do
    [ -n "$(hidden)" ] && return 0
    sleep 0.1
  done
  return 1
}

# Gatekit ended by a signal while an output waits for a reader of its FIFO,
# the map and the log written to their temporary files: both are removed,
# the old map stays, and the status is the signal's.
mkfifo fifo
for signal in TERM INT; do
  echo "old map" > m.map
  # Job control keeps SIGINT's default action in a background job.
  set -m
  "$gatekit" convert "$model" --format bnet --quiet --map m.map --log l.log -o fifo &
  pid=$!
  set +m
  awaitTemporary || fail "convert made no temporary file"
  kill -"$signal" "$pid"
  wait "$pid"
  rc=$?
  expected=$((128 + $(kill -l "$signal")))
  [ "$rc" = "$expected" ] || fail "convert, SIG$signal: status $rc, not $expected"
  [ -z "$(hidden)" ] || fail "convert, SIG$signal: left $(hidden)"
  [ "$(cat m.map)" = "old map" ] || fail "convert, SIG$signal: the old map changed"
  [ -e l.log ] && fail "convert, SIG$signal: wrote l.log"
done
rm -f m.map

# The analyses ended by SIGINT or SIGTERM while they write their rows, to a
# file or to a pipe with a slow reader: whole rows only, the last one ended.
# 2^24 steady states, and a run of 10^8 steps round an odd ring of
# negations (no steady state), outlast the wait.
awk 'BEGIN { for (i = 1; i <= 24; ++i) print "v" i ", v" i }' > many.bnet
awk 'BEGIN { for (i = 1; i <= 25; ++i) print "v" i ", !v" (i % 25 + 1) }' > ring.bnet
rows=(
  "fixpoints many.bnet --quiet"
  "simulate ring.bnet --update async --init random --steps 100000000 --quiet"
)
for command in "${rows[@]}"; do
  for signal in INT TERM; do
    for to in file pipe; do
      rm -f rows fifo.rows && mkfifo fifo.rows
      set -m
      if [ "$to" = file ]; then
        "$gatekit" $command > rows &
        pid=$!
      else
        "$gatekit" $command > fifo.rows &
        pid=$!
        (while IFS= read -r row; do printf '%s\n' "$row"; done < fifo.rows > rows) &
      fi
      set +m
      # Some rows first (at most 10 s), then a little more writing.
      for _ in $(seq 100); do
        [ -s rows ] && break
        sleep 0.1
      done
      sleep 0.2
      kill -"$signal" "$pid"
      wait "$pid"
      rc=$?
      wait
      expected=$((128 + $(kill -l "$signal")))
      [ "$rc" = "$expected" ] || fail "$command > $to, SIG$signal: status $rc"
      [ -s rows ] || fail "$command > $to, SIG$signal: no rows"
      [ "$(tail -c 1 rows | od -An -c | tr -d ' ')" = '\n' ] || fail "$command > $to, SIG$signal: the last row is cut"
      awk -F '\t' 'NR > 1 && NF != width { bad = 1 } NR == 1 { width = NF } END { exit bad }' rows ||
        fail "$command > $to, SIG$signal: a row lacks columns"
    done
  done
done
rm -f many.bnet ring.bnet rows fifo.rows

# A closed pipe ends import by SIGPIPE, as it ends any filter, once the map
# waits in its temporary file: more input than a pipe holds, and a reader
# that takes none of it.
awk 'BEGIN { for (i = 1; i <= 20000; ++i) print "n" i ", n" (i % 20000 + 1) }' > big.bnet
"$gatekit" import big.bnet --quiet --map m.map | true
rc=${PIPESTATUS[0]}
[ "$rc" = 141 ] || fail "import into a closed pipe: status $rc"
[ -z "$(hidden)" ] || fail "import into a closed pipe: left $(hidden)"
[ -e m.map ] && fail "import into a closed pipe: wrote m.map"
rm -f big.bnet

# Gatewright ended by SIGTERM while it reads: no temporary file, and the log
# holds what the run wrote, nothing, as after every stop before the log.
echo "earlier" > Gatewright.log
exec 3<> fifo
"$gatewright" < fifo > report 3>&- &
pid=$!
awaitTemporary || fail "Gatewright made no temporary log"
kill -TERM "$pid"
wait "$pid"
rc=$?
exec 3>&-
[ "$rc" = 143 ] || fail "Gatewright, SIGTERM: status $rc"
[ -z "$(hidden)" ] || fail "Gatewright, SIGTERM: left $(hidden)"
[ -e Gatewright.log ] && [ ! -s Gatewright.log ] || fail "Gatewright, SIGTERM: the log holds '$(cat Gatewright.log)'"

# Two runs in one folder: the first waits for its input while the second
# writes its whole log; the log is the second's until the first ends, then
# the first's, each whole.
exec 3<> fifo
"$gatewright" < fifo > first 3>&- &
pid=$!
awaitTemporary || fail "Gatewright made no temporary log"
"$gatewright" < "$example" > second || fail "the second run failed"
cmp -s Gatewright.log "${example%.in}.log" || fail "two runs: the second run's log is '$(cat Gatewright.log)'"
echo 'x1 & x2' >&3
exec 3>&-
wait "$pid" || fail "the first run failed"
[ "$(cat Gatewright.log)" = "(x1 & x2)" ] || fail "two runs: the first run's log is '$(cat Gatewright.log)'"
[ -z "$(hidden)" ] || fail "two runs: left $(hidden)"

# A log that is a symbolic link is written through it, to a file that
# exists or one it creates.
rm -f Gatewright.log && mkdir logs && ln -s logs/tree.log Gatewright.log
for run in creates replaces; do
  "$gatewright" < "$example" > report
  [ -L Gatewright.log ] && cmp -s logs/tree.log "${example%.in}.log" || fail "log through a link $run it: $(ls -l)"
done
[ "$(ls -A logs)" = tree.log ] || fail "log through a link: logs holds $(ls -A logs)"

# A folder that takes no file (permissions bind everyone but the superuser):
# status 1 before anything is read, the old log as it was.
if [ "$(id -u)" != 0 ]; then
  mkdir locked && chmod 555 locked
  (cd locked && "$gatewright" < "$example" > /dev/null 2> ../err)
  rc=$?
  [ "$rc" = 1 ] && [ "$(cat err)" = "Error creating(opening) output file ...exiting" ] ||
    fail "read-only folder: status $rc, '$(cat err)'"
  chmod 755 locked
fi

if [ "$failures" != 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "outputs: every case passed"
