// Counts the steady states of an AND-NOT network exactly, without listing
// them: a model with hundreds of free inputs can have 2^200 of them. Called
// by `Gatekit fixpoints --count`.
#pragma once

#include "fixpoints/big_count.h"
#include "fixpoints/network.h"

namespace fixpoints {

BigCount countSteadyStates(const Network& network);

}  // namespace fixpoints
