#!/usr/bin/env bash
# A critical random N-K network as .bnet on standard output: each of N nodes
# reads K distinct nodes drawn at random, through a random truth table whose
# entries are 1 with the bias p of 2Kp(1-p) = 1 (p = 1/2 for K = 2), written
# as the OR of its rows at 1. bench/attractors_random.sh calls it; the same
# arguments give the same network with the same awk.
#   bench/nk_network.sh N K SEED
set -euo pipefail
awk -v n="$1" -v k="$2" -v seed="$3" 'BEGIN {
  srand(seed)
  p = (1 - sqrt(1 - 2 / k)) / 2
  for (v = 0; v < n; ++v) {
    delete used
    for (j = 0; j < k; ++j) {
      do r = int(rand() * n); while (r in used)
      used[r] = 1; reg[j] = r
    }
    terms = ""
    for (row = 0; row < 2 ^ k; ++row) {
      if (rand() >= p) continue
      term = ""
      for (j = 0; j < k; ++j) term = term (j ? " & " : "") (int(row / 2 ^ j) % 2 ? "" : "!") "x" reg[j]
      terms = terms (terms == "" ? "" : " | ") "(" term ")"
    }
    print "x" v ", " (terms == "" ? "0" : terms)
  }
}'
