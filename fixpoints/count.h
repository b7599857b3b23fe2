// Counts the steady states of an AND-NOT network exactly, without listing
// them: a model with hundreds of free inputs can have 2^200 of them. Called
// by `Gatekit fixpoints --count`.
#pragma once

#include <cstdint>

#include "bdds/big_count.h"
#include "fixpoints/network.h"
#include "fixpoints/stop.h"

namespace fixpoints {

// The most BDD nodes a count may hold at once: about 20 bytes each.
constexpr int kCountNodeLimit = 1 << 23;
// Conditions whose first build made fewer nodes than this are built again
// with their variables placed; past it, BuDDy moves the variables instead.
constexpr std::uint64_t kCountRebuildBelow = std::uint64_t{1} << 23;

struct CountResult {
  bdds::BigCount count;  // the number of steady states, when the count is Complete
  // Complete; Stopped: `stop` was set; ResourceLimit: counting would need
  // more than the node limit, or more work than the limits of
  // fixpoints/cut_bdds.h and count.cpp allow.
  runtime::Outcome outcome = runtime::Outcome::Complete;
};

// Counts on several threads take the BDD package in turn.
CountResult countSteadyStates(const Network& network, int nodeLimit = kCountNodeLimit,
                              std::uint64_t rebuildBelow = kCountRebuildBelow,
                              const StopFlag* stop = nullptr);

}  // namespace fixpoints
