// Lists steady states in order from BDDs (fixpoints/cut_bdds.h), when they
// fit: the conjunction of the conditions holds every steady state as an
// assignment of the cut's variables. A walk over the columns, left to right,
// splits it by each column's value (0 first) until a piece holds at most a
// few thousand states; those share the columns before, so sorting the piece
// puts them in order. The states of a piece are evaluated 64 at a time, one
// bit per state, through the network. Used by enumerate.cpp before it falls
// back to the solver.
#pragma once

#include <cstdint>
#include <functional>

#include "fixpoints/enumerate.h"
#include "fixpoints/network.h"

namespace fixpoints {

// Hands the states to `sink` as enumerateSteadyStates does and returns true,
// or returns false when the network's BDDs do not fit, or when another
// thread waits for the BDD package, with `result.found` the number of
// states already handed out (the first ones in order).
bool listFromBdds(const Network& network, std::uint64_t limit, const std::function<bool(const State&)>& sink,
                  EnumerationResult& result, const StopFlag* stop = nullptr);

}  // namespace fixpoints
