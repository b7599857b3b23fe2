// The input of the steady-state analysis: the AND-NOT network
// (results/and_not_network.h), whose first `initialCount` nodes are the
// model's columns in the model's node order. `Gatekit fixpoints` reads it
// from Gatewright's report and tree log; the analysis knows nothing of files
// or options.
#pragma once

#include <vector>

#include "results/and_not_network.h"

namespace fixpoints {

using Literal = results::AndNotLiteral;
using Network = results::AndNotNetwork;

// A steady state as the model's values, one 0/1 entry per model node.
using State = std::vector<char>;

}  // namespace fixpoints
