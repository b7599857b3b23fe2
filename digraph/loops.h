// The feedback loops of a signed directed graph: its simple cycles, each
// positive or negative by the product of its edges' signs, enumerated by
// Johnson's algorithm with a bound on the loops and on the work, and two
// questions decided exactly whatever the bound: whether some loop is
// negative (a component is unbalanced) and, where that settles it, whether
// some loop is positive. `Gatekit info` runs it on the interaction graph: a
// positive loop is needed for multistability, a negative one for
// oscillations.
#pragma once

#include <cstdint>
#include <vector>

#include "digraph/components.h"
#include "digraph/digraph.h"

namespace digraph {

// An edge's sign: positive, negative, or both (a dual edge). A loop through
// a dual edge is positive and negative.
enum : std::uint8_t { kPositiveEdge = 1, kNegativeEdge = 2, kDualEdge = 3 };

struct LoopLimits {
  // The enumeration stops once it has found this many loops, self-loops
  // (which are all counted, whatever the limit) included.
  std::uint64_t loops = 10000;
  std::uint64_t steps = 100000000;  // or once it has looked at this many edges
};

enum class Existence : std::uint8_t { No, Yes, Unknown };

struct LoopCount {
  std::uint64_t loops = 0;      // the simple cycles enumerated
  std::uint64_t positive = 0;   // those of them that are positive
  std::uint64_t negative = 0;   // those that are negative (a loop through a dual edge is both)
  bool complete = false;        // every simple cycle was enumerated
  bool stoppedAtLoops = false;  // else, when not complete: stopped at LoopLimits::steps
  Existence positiveExists = Existence::Unknown;
  Existence negativeExists = Existence::No;  // never Unknown
};

// `signs` holds one sign per edge of `graph`, `components` its components.
// Self-loops are counted first; the loops through more vertices are searched
// in the components of more than one vertex, smallest first (ties: lowest vertex),
// so that the small ones are settled before a large one takes the budget.
LoopCount countLoops(const Digraph& graph, const std::vector<std::uint8_t>& signs,
                     const Components& components, const LoopLimits& limits);

}  // namespace digraph
