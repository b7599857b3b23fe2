// The free inputs of a model as conditions: the valuations of its inputs
// split into groups that share their attractors, so that `Gatekit
// attractors --group-inputs` searches once per group rather than once per
// valuation. Works on the model's expressions; knows nothing of BDDs.
#pragma once

#include <cstddef>
#include <vector>

#include "model/model.h"
#include "model/state.h"

namespace attractors {

// The nodes whose function is their own value, in node order.
std::vector<std::size_t> freeInputsOf(const model::BooleanModel& model);

// The groups of valuations of `inputs` (from freeInputsOf): per group, per
// input, 0 or 1, or model::kFree for an input whose value changes no
// attractor's states on the other nodes. The inputs are fixed one at a
// time, in their order, and the constants spread to the nodes they decide;
// an input is left free once no node left undecided reads it. Every
// valuation lies in exactly one group, and the groups come in the order of
// their valuations (0 before 1, the first input most significant). The
// walk ends once it holds more than `most` groups: those are returned, and
// the caller searches otherwise.
std::vector<model::Subspace> inputGroups(const model::BooleanModel& model,
                                         const std::vector<std::size_t>& inputs, std::size_t most);

// `model` with each input of `group` that is 0 or 1 fixed at that value,
// and each free one at 0.
model::BooleanModel withInputs(const model::BooleanModel& model, const std::vector<std::size_t>& inputs,
                               const model::Subspace& group);

}  // namespace attractors
