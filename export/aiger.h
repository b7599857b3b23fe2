// The AIGER form of an AND-NOT network, for model checkers and synthesis
// tools: model node i (0-based) is latch variable i+1 and holds the model's
// value of that node (also for an inverted node: the inversion becomes a
// complemented edge); its next state is its function, so one clock step is one
// synchronous update. Appended nodes become AND gates, a multi-input AND a
// balanced tree of two-input gates. Written by `Gatekit export`.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "results/tree_log.h"

namespace exporting {

struct Aig {
  std::uint32_t latchCount = 0;     // variables 1..latchCount are the latches
  std::vector<std::uint32_t> next;  // latch index -> literal of its next state
  // AND gate g is variable latchCount + 1 + g, the AND of the literals
  // fanins[2g] and fanins[2g+1], with fanins[2g] >= fanins[2g+1] and both
  // smaller than the gate's own literal.
  std::vector<std::uint32_t> fanins;

  std::uint32_t andCount() const { return static_cast<std::uint32_t>(fanins.size() / 2); }
  std::uint32_t maxVariable() const { return latchCount + andCount(); }
};

// Builds the AIG with structural hashing (sat/and_graph.h): a gate over the
// same two literals is made once, and gates with a constant or with equal or
// opposite fanins are not made at all (as logic tools do when they read the
// file).
Aig buildAig(const results::AndNotNetwork& network);

// ASCII (aag) and binary (aig) AIGER; `latchNames` gives the symbol table.
void writeAag(std::ostream& out, const Aig& aig, const std::vector<std::string>& latchNames);
void writeAig(std::ostream& out, const Aig& aig, const std::vector<std::string>& latchNames);

}  // namespace exporting
