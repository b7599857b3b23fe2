# Turns a .bnet model (lines "target, function") into Gatewright input: node k
# is the k-th target in file order, and every name becomes xk. Names that are
# read but never defined are free inputs: they become identity nodes numbered
# after the targets, in the order of their first use. The constants 0 and 1
# stay as they are; the header "targets, factors", # comments and empty lines
# are skipped. Used by tools/corpus_run.sh: awk -f bnet_to_network.awk model.bnet
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t]+$/, "", s); return s }

{
  line = $0
  sub(/#.*/, "", line)
  line = trim(line)
  if (line == "" || tolower(line) ~ /^targets[ \t]*,[ \t]*factors$/) next
  comma = index(line, ",")
  if (comma == 0) next
  target = trim(substr(line, 1, comma - 1))
  ++targets
  if (!(target in number)) number[target] = targets
  function_of[targets] = trim(substr(line, comma + 1))
}

# Writes one function with its names replaced. It walks the text one
# character at a time and prints as it goes: cutting and joining strings
# would cost time quadratic in the length of the largest models' functions.
function writeFunction(text,    n, i, c, begin, name) {
  n = length(text)
  begin = 0
  for (i = 1; i <= n + 1; ++i) {
    c = i <= n ? substr(text, i, 1) : " "
    if (c ~ /[A-Za-z0-9_]/) {
      if (begin == 0) begin = i
      continue
    }
    if (begin > 0) {
      name = substr(text, begin, i - begin)
      if (name == "0" || name == "1") {
        printf "%s", name
      } else {
        if (!(name in number)) {
          ++free
          number[name] = targets + free
        }
        printf "x%d", number[name]
      }
      begin = 0
    }
    if (i <= n) printf "%s", c
  }
  printf "\n"
}

END {
  free = 0
  for (k = 1; k <= targets; ++k) writeFunction(function_of[k])
  for (j = 1; j <= free; ++j) print "x" (targets + j)
}
