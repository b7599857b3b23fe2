// Sets of states as BDDs (BuDDy) with one variable per model node, variable
// k for node k and on level k: subspaces as cubes,
// and what the search reads off a set (a smallest state, every state, the
// exact size, the enclosing subspace, the attractor row it makes). Only
// files of attractors/ include it.
#pragma once

#include <bdd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "attractors/attractors.h"
#include "model/model.h"
#include "model/state.h"
#include "simulation/functions.h"
#include "simulation/random.h"

namespace attractors {

using model::Subspace;

bdd cubeOf(const Subspace& subspace);

// The smallest state of a set that is not empty.
simulation::State smallestState(const bdd& set, std::size_t nodes);

// A state of a set that is not empty, drawn by a walk down its BDD that
// takes either branch alike and any value for a skipped variable.
simulation::State drawnState(const bdd& set, std::size_t nodes, simulation::Random& random);

// Every state of `set` in increasing order.
void forEachState(const bdd& set, std::size_t nodes,
                  const std::function<void(const simulation::State&)>& use);

// The exact number of states of `set`, in decimal and saturated.
struct StateCount {
  std::string decimal;
  std::uint64_t saturated;
};
StateCount countStates(const bdd& set, std::size_t nodes);

// The smallest subspace that holds `set`.
Subspace enclosingSubspace(const bdd& set, std::size_t nodes);

// The attractor whose states are the set `states`, as the listing writes
// it: its states listed when it has at most `maxStates`.
Attractor attractorOfSet(const bdd& states, std::size_t nodes, std::uint64_t maxStates);

}  // namespace attractors
