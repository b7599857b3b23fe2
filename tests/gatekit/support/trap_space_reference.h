// Trap spaces of a BooleanModel found from the model's own functions, never
// from the AND-NOT network, for the trap-space tests on models too large to
// try every subspace (tests/corpus).
//
// A subspace gives each node the values it may take: 0, 1 or both (*). It is
// a trap space when every node's function, over the subspace, only takes
// values the node may take. Each function is a BDD (BuDDy) over the model's
// nodes; the subspace lets f_i reach the 1-leaf (the 0-leaf) exactly when a
// path of the BDD to that leaf has only allowed values, since a path tests
// each variable at most once. The condition is handed to CaDiCaL as clauses:
// atoms "node i may be 1", "node i may be 0" (at least one of the two), and
// per BDD node an atom "reached": the root is reached, a child is reached
// when its parent is and the value along the edge is allowed, and a reached
// leaf requires its value of the node. The solutions, projected on the two
// atoms per node, are then exactly the trap spaces.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/model.h"

namespace gatekit_testing {

// One character per model node, in node order: '0', '1' or '*'.
using Space = std::string;

// Thrown when a function's BDD outgrows the budget (2^22 BDD nodes).
struct ReferenceTooLarge : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TrapSpaceReference {
 public:
  explicit TrapSpaceReference(const model::BooleanModel& model);
  ~TrapSpaceReference();
  TrapSpaceReference(const TrapSpaceReference&) = delete;
  TrapSpaceReference& operator=(const TrapSpaceReference&) = delete;

  bool isTrapSpace(const Space& space);
  // Whether a trap space lies strictly inside `space`.
  bool hasSmallerTrapSpace(const Space& space);
  // Whether a trap space other than the whole space strictly contains `space`.
  bool hasLargerTrapSpace(const Space& space);
  // The minimal trap spaces, at most `limit` of them, sorted (strings of
  // "01*"). Found one at a time: any trap space, shrunk until nothing smaller
  // lies inside, and then every space that contains it is excluded.
  std::vector<Space> minimal(std::size_t limit);
  // The maximal trap spaces: those other than the whole space that no larger
  // one other than the whole space contains, found the other way round (any
  // such trap space, grown until nothing larger is one, then every space
  // inside it excluded). At most `limit`, sorted.
  std::vector<Space> maximal(std::size_t limit);

  std::size_t bddNodes() const { return bddNodes_; }

 private:
  struct Solver;
  std::size_t nodes_;
  std::size_t bddNodes_ = 0;
  int proper_ = 0;  // solver variable: assumed, the space is not the whole space
  std::unique_ptr<Solver> solver_;
};

}  // namespace gatekit_testing
