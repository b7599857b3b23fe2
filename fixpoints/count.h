// Counts the steady states of an AND-NOT network exactly, without listing
// them: a model with hundreds of free inputs can have 2^200 of them. Called
// by `Gatekit fixpoints --count`.
#pragma once

#include <stdexcept>

#include "fixpoints/big_count.h"
#include "fixpoints/network.h"

namespace fixpoints {

// The most BDD nodes a count may hold at once: about 20 bytes each.
constexpr int kCountNodeLimit = 1 << 23;

// Thrown when counting would need more than the node limit, or more work
// than the limits of fixpoints/cut_bdds.h and count.cpp allow.
struct CountTooLarge : std::runtime_error {
  using std::runtime_error::runtime_error;
};

BigCount countSteadyStates(const Network& network, int nodeLimit = kCountNodeLimit);

}  // namespace fixpoints
