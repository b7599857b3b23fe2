// Every expression of a model's arena as a BDD (BuDDy, variable i = node
// i), written here for the tests' references (steady_states.h,
// trap_space_reference.h) rather than taken from bdds/, so that they stay
// independent of the code they check. The caller has set BuDDy up with at
// least one variable per node.
#pragma once

#include <bdd.h>

#include <vector>

#include "model/model.h"

namespace gatekit_testing {

// The BDD of each expression id; with `wanted` (one flag per id), only
// those flagged, the others left empty. The arena's operands come before
// their users, so one sweep in id order builds every subformula.
std::vector<bdd> expressionBdds(const model::BooleanModel& model, const std::vector<char>& wanted = {});

}  // namespace gatekit_testing
