// The attractors of a small model under both update schemes, from its whole
// state graph, so that the tests can compare the dynamics of a model with
// those of what export wrote. A state is a number whose bit i is node i.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace gatekit_testing {

using Attractor = std::vector<std::uint32_t>;  // its states, ascending

// Synchronous update: every node at once; an attractor is a cycle of states.
// Asynchronous update: one node whose value changes at a time; an attractor
// is a set of states that no update leaves. Both lists are sorted; the model
// has at most 20 nodes.
std::vector<Attractor> synchronousAttractors(const model::BooleanModel& model);
std::vector<Attractor> asynchronousAttractors(const model::BooleanModel& model);

}  // namespace gatekit_testing
