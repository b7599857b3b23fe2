// The input of the steady-state analysis: an AND-NOT network in which every
// node stores the AND of its literals, and the first `modelNodes` nodes are
// the model's own (in the model's node order), the rest intermediate nodes
// appended by splitting. `Gatekit fixpoints` fills it from Gatewright's
// report and tree log; the analysis knows nothing of files or options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/state.h"

namespace fixpoints {

// A literal reads the value that node `node` (0-based) stores, complemented
// or not.
struct Literal {
  std::uint32_t node;
  bool complemented;
};

struct Network {
  std::size_t modelNodes = 0;             // nodes [0, modelNodes) are the model's columns
  std::vector<bool> inverted;             // node -> stores the complement of the model's value
  std::vector<std::size_t> firstLiteral;  // node i's literals: [firstLiteral[i], firstLiteral[i+1])
  std::vector<Literal> literals;          // a node without literals stores true (the empty AND)

  std::size_t nodeCount() const { return inverted.size(); }
  const Literal* begin(std::size_t node) const { return literals.data() + firstLiteral[node]; }
  const Literal* end(std::size_t node) const { return literals.data() + firstLiteral[node + 1]; }
  // A node whose function is its own stored value (a free input): any value
  // of it agrees with its function.
  bool readsOnlyItself(std::size_t node) const {
    return end(node) - begin(node) == 1 && begin(node)->node == node && !begin(node)->complemented;
  }
};

// A steady state as the model's values, one 0/1 entry per model node.
using model::State;

}  // namespace fixpoints
