// What counting and the BDD listing need to know of a network's structure:
// the nodes whose value is the same in every steady state (constants, and
// nodes that read a constant that decides their AND), and a cut: a set of
// the other nodes that meets every cycle. A steady state is fixed by its
// values on the cut; every other node follows by evaluation in `order`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fixpoints/network.h"

namespace fixpoints {

struct CycleCut {
  // Per node: -1 when its value varies, else the value it stores in every
  // steady state.
  std::vector<signed char> constant;
  std::vector<char> cut;  // node -> in the cut
  // The cut nodes, in the order in which a depth-first walk through the
  // literals meets them, which keeps nodes that read each other close.
  std::vector<std::uint32_t> cutNodes;
  // Every node that is neither constant nor cut, after every such node it reads.
  std::vector<std::uint32_t> order;
  bool complete = true;  // false: the cut would exceed the size asked for
};

// A cut of at most `maxCut` nodes (0: no bound); on a larger one `complete`
// is false and the rest of the result is unusable. Removes nodes that lie on
// no cycle, bypasses a node with a single input or a single reader (every
// cycle through it also passes its neighbour), cuts nodes that read
// themselves, and otherwise cuts the node with the most cycles through it
// by in-degree times out-degree. Near-linear in the edges.
CycleCut findCycleCut(const Network& network, std::size_t maxCut = 0);

// Reorders `cutNodes` so that the members of each edge (a set of positions
// in `cutNodes`, such as the variables one condition reads) lie close
// together: rounds that move every node to the mean centre of the edges it
// is in, keeping the order of the smallest total span.
void placeTogether(std::vector<std::uint32_t>& cutNodes,
                   const std::vector<std::vector<std::uint32_t>>& edges);

}  // namespace fixpoints
