#!/usr/bin/env bash
# Stops long listings of fixpoints and trapspaces by a signal, as Ctrl-C or
# a job manager does, once their first row is out. The model holds 24 nodes
# that each keep their value, so both list the 2^24 states in counting
# order, the first node most significant. Each run must exit with 128 plus
# the signal's number, keep whole rows that are the first N of that order,
# and say INCOMPLETE with that N; a stopped --count writes no number.
#   listing_stop_test.sh GATEKIT WORKDIR
set -uo pipefail
set -m  # each background run in its own group: SIGINT is not ignored there
gatekit="$1" work="$2"
rm -rf "$work"
mkdir -p "$work"
for ((i = 0; i < 24; ++i)); do echo "x$i, x$i"; done >"$work/free.bnet"

# signal|status|arguments|the message after the prefix, as a pattern whose
# "#" stands for the number of rows kept
cases=(
  "INT|130|fixpoints|INCOMPLETE: stopped by SIGINT: # fixed points\? written; more fixed points may exist"
  "TERM|143|fixpoints|INCOMPLETE: stopped by SIGTERM: # fixed points\? written; more fixed points may exist"
  "INT|130|trapspaces|INCOMPLETE: stopped by SIGINT: # minimal trap spaces\? written; more trap spaces may exist"
  "TERM|143|trapspaces --count|INCOMPLETE: stopped by SIGTERM after [0-9]* minimal trap spaces\?, before the count was done"
)
failed=0
for case in "${cases[@]}"; do
  IFS='|' read -r signal status args message <<<"$case"
  fail() {
    echo "$args, SIG$signal: $1"
    cat "$work/err"
    failed=1
  }
  # shellcheck disable=SC2086
  "$gatekit" $args "$work/free.bnet" >"$work/out.tsv" 2>"$work/err" &
  pid=$!
  # Once the run has taken the signal over (its bit in the caught mask of
  # /proc: a loaded machine may start it late), and its first row is out (a
  # count writes none: a moment later).
  bit=$((1 << ($(kill -l "$signal") - 1)))
  for ((k = 0; k < 1500; ++k)); do
    caught=$(awk '$1 == "SigCgt:" { print $2 }' "/proc/$pid/status" 2>/dev/null)
    if [ -n "$caught" ] && (((0x$caught & bit) != 0)); then
      [[ $args == *--count* ]] && { sleep 0.1; break; }
      [ "$(wc -l <"$work/out.tsv")" -ge 2 ] && break
    fi
    sleep 0.02
  done
  kill "-$signal" "$pid"
  wait "$pid"
  got=$?
  [ "$got" -eq "$status" ] || { fail "status $got, not $status"; continue; }
  rows=$(($(wc -l <"$work/out.tsv") - 1))
  if [[ $args == *--count* ]]; then
    [ -s "$work/out.tsv" ] && { fail "a stopped count wrote $(cat "$work/out.tsv")"; continue; }
    rows=0
  else
    [ "$(tail -c 1 "$work/out.tsv" | od -An -c | tr -d ' ')" = '\n' ] || { fail "the output ends inside a row"; continue; }
    # Row k (from 0) is k in binary over the 24 columns.
    awk -F'\t' 'NR > 1 { n = 0; for (c = 1; c <= NF; ++c) n = 2 * n + $c; if (NF != 24 || n != NR - 2) exit 1 }' \
      "$work/out.tsv" || { fail "the rows are not the first $rows of the listing"; continue; }
  fi
  expected="Gatekit ${args%% *}: ${message//#/$rows}"
  [ "$(wc -l <"$work/err")" -eq 1 ] && grep -qx -- "$expected" "$work/err" || { fail "not the message $expected"; continue; }
  echo "$args, SIG$signal: status $got, $rows rows kept: $(cat "$work/err")"
done
rm -f "$work/out.tsv"
exit "$failed"
