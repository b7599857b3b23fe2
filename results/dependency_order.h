// The one ordering of nodes that read each other, for Gatewright's appended
// nodes (export and check) and Gatescribe's entries (check): every node after
// the nodes it reads, so that one pass in that order computes them all. A
// loop is refused, since it would leave the nodes on it without a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace results {

// Which nodes each node reads: node a reads reads[begin[a]] up to
// reads[begin[a + 1] - 1], in the order its line names them. Nodes are added
// in order, each closed once its reads are in.
struct Dependencies {
  std::vector<std::size_t> begin{0};
  std::vector<std::uint32_t> reads;

  std::size_t nodeCount() const { return begin.size() - 1; }
  void add(std::uint32_t node) { reads.push_back(node); }
  void closeNode() { begin.push_back(reads.size()); }
};

// Depth first from each node in turn, following its reads in order, without
// recursion (chains of appended nodes run thousands deep): `order` gets every
// node once, after the nodes it reads. False when nodes read each other in a
// loop: `loop` then holds the path from the node met a second time (its
// first entry) to the node that reads it.
[[nodiscard]] bool orderDependencies(const Dependencies& dependencies, std::vector<std::uint32_t>& order,
                                     std::vector<std::uint32_t>& loop);

}  // namespace results
