#!/usr/bin/env bash
# Stops a screen with SIGINT sent to its whole process group (as Ctrl-C
# does) and then, resumed, with SIGTERM sent to the command alone, and
# finishes it with a third --resume in place: each stop must exit with 128
# plus the signal's number, say where it stopped, and leave only whole
# rows, in order; the finished file must be the uninterrupted screen, byte
# for byte. Exits 77 (skipped) when the corpus model is absent.
#   stop_test.sh GATEKIT MODEL WORKDIR
set -uo pipefail
gatekit="$1" model="$2" work="$3"
[ -f "$model" ] || { echo "skipped: the corpus model $model is absent"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
nodes=$(sed -n '2,61s/,.*//p' "$model" | paste -sd, -)
# The phenotype column is the last of those nodes: with the first one, the
# first trap space alone answers most rows, and the screen ends too soon to
# be stopped.
options=(--nodes "$nodes" --jobs 2 --phenotype "${nodes##*,}")
"$gatekit" screen "$model" "${options[@]}" --quiet >"$work/whole.tsv" || exit 1
rows=$(($(wc -l <"$work/whole.tsv") - 1))

# Rows in order, each whole: their numbers increase, the last line ends.
checkOrder() {
  [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ] || { echo "$1 ends inside a row"; exit 1; }
  tail -n +2 "$1" | cut -f1 | sort -n -c || { echo "$1 is out of order"; exit 1; }
  tail -n +2 "$1" | while IFS= read -r line; do
    grep -qxF -- "$line" "$work/whole.tsv" || { echo "row not in the screen: $line"; exit 1; }
  done || exit 1
}

# Sends the signal once the output holds more than ROWS rows, so that the
# stop falls inside the screen however fast it runs.
stopAfter() {  # SIGNAL WHOM ROWS ARGS...
  local signal="$1" whom="$2" after="$3"
  shift 3
  setsid "$gatekit" screen "$model" "${options[@]}" "$@" -o "$work/out.tsv" 2>"$work/err" &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(($(wc -l <"$work/out.tsv" 2>/dev/null || echo 0) - 1))" -gt "$after" ] && break
    sleep 0.02
  done
  if [ "$whom" = group ]; then kill "-$signal" -- "-$pid"; else kill "-$signal" "$pid"; fi
  wait "$pid"
  status=$?
}

rm -f "$work/out.tsv"
stopAfter INT group 0
[ "$status" -eq 130 ] || { echo "SIGINT: status $status, not 130"; cat "$work/err"; exit 1; }
grep -q "^Gatekit screen: stopped by SIGINT: [0-9]* rows written, [0-9]* not done, the first of them row [0-9]* (" \
  "$work/err" || { echo "SIGINT: no stop message"; cat "$work/err"; exit 1; }
checkOrder "$work/out.tsv"
first=$(($(wc -l <"$work/out.tsv") - 1))
[ "$first" -lt "$rows" ] || { echo "SIGINT came after the end: make the screen longer"; exit 1; }

stopAfter TERM parent "$first" --resume "$work/out.tsv"
[ "$status" -eq 143 ] || { echo "SIGTERM: status $status, not 143"; cat "$work/err"; exit 1; }
grep -q "^Gatekit screen: stopped by SIGTERM: " "$work/err" || { echo "SIGTERM: no stop message"; exit 1; }
checkOrder "$work/out.tsv"
second=$(($(wc -l <"$work/out.tsv") - 1))
[ "$second" -gt "$first" ] || { echo "the resumed run added no row ($first, then $second)"; exit 1; }

"$gatekit" screen "$model" "${options[@]}" --resume "$work/out.tsv" -o "$work/out.tsv" 2>"$work/err" || {
  cat "$work/err"
  exit 1
}
cmp "$work/out.tsv" "$work/whole.tsv" || { echo "the resumed screen differs from the whole one"; exit 1; }
echo "stopped at $first and $second of $rows rows; resumed to the same bytes"
