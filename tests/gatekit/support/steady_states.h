// Steady states of a BooleanModel found without the AND-NOT network, the
// references of the steady-state tests (tests/gatekit/fixpoints, the
// trap-space tests' cross-checks): by trying every state, and by a BDD
// (BuDDy) of the model's own expressions.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "model/model.h"

namespace gatekit_testing {

// A state as "0"/"1" characters, one per model node, in node order; sorted
// strings are then in the command's order.
using StateText = std::string;

// x = f(x), evaluated from the model's expressions.
bool isSteadyState(const model::BooleanModel& model, const StateText& state);

// All 2^n states tried, in lexicographic order (n at most 24).
std::vector<StateText> bruteForceStates(const model::BooleanModel& model);

// The BDD of "every node equals its function" over the model's nodes; its
// satisfying assignments sorted, and their number in decimal. Throws
// BddTooLarge for a model of more than 20,000 expression nodes, and when
// the BDD outgrows 2^21 nodes or needs more than 64 garbage collections.
struct BddTooLarge : std::runtime_error {
  using std::runtime_error::runtime_error;
};
std::vector<StateText> bddStates(const model::BooleanModel& model);
std::string bddCount(const model::BooleanModel& model);

}  // namespace gatekit_testing
