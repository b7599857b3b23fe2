// The AND-NOT network that Gatewright builds, as the exports, the check and
// the analyses hold it: every node stores the AND of its literals, the first
// nodes are the input network's (the model's, in its node order), the rest
// the intermediate nodes that splitting appends. Read from the report and
// tree log by results/tree_log.h; a plain value with no dependencies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace results {

// A literal of a final function: it reads the value that node `node` holds
// (0-based index), complemented or not. A literal named s<k> reads node k
// just as x<k> does; the letter only tells that node k is inverted.
struct AndNotLiteral {
  std::uint32_t node;
  bool complemented;
};

// Every node's final function is the AND of its literals; a node without
// literals (the log line "0") is the empty AND, which holds true. Node i holds
// the complement of its original function when inverted[i] is set.
struct AndNotNetwork {
  std::size_t initialCount = 0;           // nodes [0, initialCount) are the input network's
  std::vector<bool> inverted;             // node index -> inverted
  std::vector<std::size_t> firstLiteral;  // node i's literals: [firstLiteral[i], firstLiteral[i+1])
  std::vector<AndNotLiteral> literals;
  // The appended nodes in an order where every node comes after the appended
  // nodes it reads, so that one pass in this order evaluates them all. Left
  // empty by a network made by hand for the analyses, which do not read it.
  std::vector<std::uint32_t> appendedOrder;

  std::size_t nodeCount() const { return inverted.size(); }
  const AndNotLiteral* literalsBegin(std::size_t node) const { return literals.data() + firstLiteral[node]; }
  const AndNotLiteral* literalsEnd(std::size_t node) const {
    return literals.data() + firstLiteral[node + 1];
  }
  // A node whose function is its own stored value (a free input): any value
  // of it agrees with its function.
  bool readsOnlyItself(std::size_t node) const {
    return literalsEnd(node) - literalsBegin(node) == 1 && literalsBegin(node)->node == node &&
           !literalsBegin(node)->complemented;
  }
};

}  // namespace results
