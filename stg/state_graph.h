// The whole state transition graph of a small model, built explicitly:
// every state of the nodes that --fix does not hold, its successors, and the
// attractors read off the graph as its terminal strongly connected
// components. `Gatekit stg` builds it and writes it as DOT; the tests compare
// its attractors with those of their own state-graph search.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "digraph/digraph.h"
#include "model/model.h"
#include "simulation/functions.h"

namespace stg {

// The largest graph built: 2^12 states.
inline constexpr std::size_t kMostFreeNodes = 12;

struct StateGraph {
  simulation::Update update = simulation::Update::Async;
  // The model nodes a state gives values to, in node order; the others are
  // held at their values in `held`.
  std::vector<std::uint32_t> nodes;
  simulation::State held;  // one value per model node; those of `nodes` unused
  // State k gives nodes[i] the bit (k >> (nodes.size() - 1 - i)) & 1: the
  // first node is the most significant bit, so that states in number order
  // are in the order of their rows. Under sync each state has one edge, a
  // steady state's to itself; under async one edge per node whose function
  // disagrees with its value, in node order, and a steady state none.
  digraph::Digraph graph;
  // The attractors, each its states ascending, in the order of their
  // smallest states (as `Gatekit attractors --update sync` numbers them).
  std::vector<std::vector<std::uint32_t>> attractors;

  std::size_t stateCount() const { return graph.vertexCount(); }
  // The value of nodes[i] in state k.
  bool bit(std::uint32_t k, std::size_t i) const { return ((k >> (nodes.size() - 1 - i)) & 1) != 0; }
};

// The graph of `functions` (of a model whose held nodes' functions are their
// constants) with the nodes where held[node] is 0 or 1 held at that value
// and the others, at most kMostFreeNodes of them, free (-1).
StateGraph buildStateGraph(const simulation::Functions& functions, const std::vector<int>& held,
                           simulation::Update update);

// The graph as DOT: a box per state labelled with its values, each
// attractor's states in a cluster of its own colour, named after its number
// and kind, and the node order and the held nodes in the graph's label.
void writeDot(std::ostream& out, const StateGraph& graph, const model::BooleanModel& model);

}  // namespace stg
