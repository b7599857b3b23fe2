#!/usr/bin/env bash
# Stops long attractor searches by a signal, as Ctrl-C or a job manager
# does: SIGINT to the process group of bbm-146 under async once some time
# has passed, SIGTERM to a negative ring of 100,000 nodes (whose one
# attractor takes long to count), and SIGINT to
# bbm-146 under async with --limit after its first row. Each must exit with
# 128 plus the signal's number, keep whole rows numbered 1 to N (steady
# states of the model, checked against fixpoints), and say INCOMPLETE with
# that N. Then the progress line: on a pty (script) it comes and is erased
# before the summary, and into a file it never comes. Exits 77 (skipped)
# when the corpus model is absent.
#   stop_test.sh GATEKIT MODEL WORKDIR
set -uo pipefail
set -m  # each background run in its own group, which takes SIGINT
gatekit="$1" model="$2" work="$3"
[ -f "$model" ] || { echo "skipped: the corpus model $model is absent"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
"$gatekit" fixpoints "$model" --quiet >"$work/fixpoints.tsv" || exit 1

awk 'BEGIN { print "x0, !x99999"; for (i = 1; i < 100000; ++i) print "x" i ", x" i - 1 }' >"$work/ring.bnet"

fail() {
  echo "$1"
  cat "$work/err"
  exit 1
}

# stopAfter SIGNAL WHOM WHEN ARGS...: WHEN is seconds, or "row" (as soon as
# the first row is out).
stopAfter() {
  local signal="$1" whom="$2" when="$3"
  shift 3
  "$gatekit" attractors "$@" >"$work/out.tsv" 2>"$work/err" &
  local pid=$!
  if [ "$when" = row ]; then
    for ((k = 0; k < 600; ++k)); do
      [ "$(wc -l <"$work/out.tsv")" -ge 2 ] && break
      sleep 0.1
    done
  else
    sleep "$when"
  fi
  if [ "$whom" = group ]; then kill "-$signal" -- "-$pid"; else kill "-$signal" "$pid"; fi
  wait "$pid"
  status=$?
}

# checkRows EXPECTED_STATUS SIGNAL_NAME: the status, the message, whole rows
# numbered 1 to N with N the count in the message, each a steady state.
checkRows() {
  [ "$status" -eq "$1" ] || fail "$2: status $status, not $1"
  local line count
  line=$(grep "^Gatekit attractors: INCOMPLETE: stopped by $2: [0-9]* attractors\? written, .*; more attractors may exist\$" \
    "$work/err") || fail "$2: no stop message"
  count=$(sed 's/.*stopped by [A-Z]*: \([0-9]*\) attractor.*/\1/' <<<"$line")
  [ "$(tail -c 1 "$work/out.tsv" | od -An -c | tr -d ' ')" = '\n' ] || fail "$2: the output ends inside a row"
  local columns
  columns=$(head -1 "$work/out.tsv" | awk -F'\t' '{print NF}')
  awk -F'\t' -v n="$columns" 'NR > 1 && NF != n { exit 1 }' "$work/out.tsv" || fail "$2: a row is cut"
  [ "$(tail -n +2 "$work/out.tsv" | cut -f1 | uniq | paste -sd' ')" = "$(seq -s' ' 1 "$count")" ] ||
    fail "$2: the rows are not attractors 1 to $count"
  tail -n +2 "$work/out.tsv" | while IFS=$'\t' read -r number size state; do
    [ "$size" = 1 ] || continue
    grep -qxF -- "$state" "$work/fixpoints.tsv" || { echo "not a steady state: $number"; exit 1; }
  done || fail "$2: a row is no steady state"
  echo "$2: $count attractors kept: $line"
}

stopAfter INT group 2 "$model" --update async
checkRows 130 SIGINT
grep -q 'of the [0-9]* minimal trap spaces listed searched whole' "$work/err" ||
  fail "SIGINT: the message does not say how far the search went"

stopAfter TERM parent 1 "$work/ring.bnet" --update async
checkRows 143 SIGTERM
[ "$(wc -l <"$work/out.tsv")" -eq 1 ] || fail "SIGTERM: the ring has rows"

stopAfter INT group row "$model" --update async --limit 100000
checkRows 130 SIGINT
grep -q 'of the [0-9]* minimal trap spaces listed searched whole' "$work/err" || fail "SIGINT with --limit: no trap spaces in the message"

# On a terminal (a pty through script) a progress line comes once a
# second and is erased before the summary; into a file none comes.
grep -q 'leaves\? done' "$work/err" && fail "a progress line went into a file"
if command -v script >/dev/null; then
  script -qec "timeout -s TERM 2.5 '$gatekit' attractors '$model' --update async >/dev/null" "$work/pty" >/dev/null
  grep -q 'Gatekit attractors: [0-9]* leaves\? done, [0-9]* branch\(es\)\? not entered, [0-9]* attractors\? found' \
    "$work/pty" || { cat -v "$work/pty"; echo "no progress line on a terminal"; exit 1; }
  LC_ALL=C grep -q $'\r\x1b\\[K[0-9]* attractors\\? (' "$work/pty" || { cat -v "$work/pty"; echo "the progress line stays"; exit 1; }
  echo "progress line on a terminal, erased before the summary"
fi
