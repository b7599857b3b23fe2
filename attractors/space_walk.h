// The walk that both attractor searches (attractors.cpp under Async,
// synchronous.cpp under Sync) make down the tree of trap spaces: the space
// where it stands, the trail that takes it back up, and percolation.
// Private to the library.
#pragma once

#include <bdd.h>

#include <cstddef>
#include <vector>

#include "model/model.h"
#include "model/state.h"

namespace attractors {

// The trap space where the search stands on its way down the tree: the
// fixed nodes, and every node's function with them put in (for the free
// nodes). One copy serves the whole walk: each step down writes what it
// changes onto a trail, and the step back up restores it, so that a path
// as deep as the model costs memory in proportion to what changed on it.
struct Space {
  model::Subspace fixed;
  std::vector<bdd> functions;
};

// One change on the trail: the node, and its function before the change
// (a fixed node keeps its constant function; `fixed` says it was free).
struct Change {
  std::size_t node;
  bdd function;
  bool fixed;
};

// A search's position in the tree, set at the root: variable k is node k,
// and the nodes whose functions are constants are percolated for good.
// Needs a running BDD session with a variable per node.
class SpaceWalk {
 protected:
  explicit SpaceWalk(const model::BooleanModel& model);

  // Fixes the nodes of `queue`, whose functions are constants on the space,
  // and then every node whose function becomes a constant in turn: in every
  // attractor such a node has that value.
  void percolate(std::vector<std::size_t> queue);
  // Fixes the free `node` at `value` and puts it into the functions that
  // read it; the free nodes whose functions become constants go to `queue`.
  void assign(std::size_t node, bool value, std::vector<std::size_t>& queue);
  // Takes the space back to where the trail was `mark` long.
  void undo(std::size_t mark);
  bool holdsItself(std::size_t node) const {
    return space_.fixed[node] < 0 && space_.functions[node] == bdd_ithvar(static_cast<int>(node));
  }

  std::size_t nodes_;
  Space space_;
  std::vector<Change> trail_;
  std::vector<std::vector<std::size_t>> readers_;   // node -> the nodes whose functions read it
  std::vector<std::vector<std::size_t>> supports_;  // node -> the nodes its function reads
};

}  // namespace attractors
