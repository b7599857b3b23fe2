// Lists the steady states of an AND-NOT network with the CaDiCaL SAT solver,
// in lexicographic order of the model's columns (0 before 1, the first
// column most significant), each handed out as soon as it is found. Called
// by `Gatekit fixpoints`.
#pragma once

#include <cstdint>
#include <functional>

#include "fixpoints/network.h"

namespace fixpoints {

struct EnumerationResult {
  std::uint64_t found = 0;
  bool complete = false;  // every steady state was listed (not stopped by the limit or the sink)
};

// Hands every steady state, in order, to `sink`, which returns false to stop.
// Stops after `limit` states when `limit` is not 0.
EnumerationResult enumerateSteadyStates(const Network& network, std::uint64_t limit,
                                        const std::function<bool(const State&)>& sink);

}  // namespace fixpoints
