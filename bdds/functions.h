// What the analyses read off and build from BDDs of the one package: the
// variables a BDD tests, and the model's functions as BDDs. Called by the
// steady states, the trap spaces and the attractors.
#pragma once

#include <bdd.h>

#include <vector>

namespace bdds {

// The variables that `f` tests, in the order a depth-first walk from the
// root meets them. (BuDDy's own bdd_support keeps a buffer across bdd_done
// and fails in the next package.)
std::vector<int> supportOf(const bdd& f);

}  // namespace bdds
