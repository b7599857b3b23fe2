// What the analyses build from a model and read off BDDs of the one package
// (bdds/session.h): the model's functions as BDDs, the variables a BDD
// tests, and a wide conjunction or disjunction. Called by the steady states,
// the trap spaces and the attractors.
#pragma once

#include <bdd.h>

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace bdds {

// Every node's function as a BDD, in node order, where BDD variable k
// stands for node order[k]. The functions may read only nodes of `order`.
// Builds only the expressions that some function reaches.
std::vector<bdd> functionBdds(const model::BooleanModel& model, const std::vector<std::uint32_t>& order);

// The BDD of one function: `reached` holds the ids of its expressions and of
// every expression they reach, sorted, its root last, and BDD variable k
// stands for node order[k]. Costs the size of `reached`, not of the model,
// for a caller that takes one function at a time.
bdd functionBdd(const model::BooleanModel& model, const std::vector<std::uint32_t>& reached,
                const std::vector<std::uint32_t>& order);

// The AND (or the OR) of `operands`, true (false) when there are none, taken
// pairwise as a balanced tree: a long AND of literals or an OR of cubes
// folded from the left would redo the growing result at every step, which
// is quadratic in the operands. Takes the vector's BDDs over.
bdd combined(std::vector<bdd> operands, bool conjunction);

// The variables that `f` tests, in the order a depth-first walk from the
// root meets them. (BuDDy's own bdd_support keeps a buffer across bdd_done
// and fails in the next package.)
std::vector<int> supportOf(const bdd& f);

}  // namespace bdds
