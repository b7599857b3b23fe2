// The free inputs that look like misspelt targets: a name used but never
// defined that is one edit (one character inserted, deleted or replaced)
// away from a target's name; two names of one character are not counted as
// a replacement of each other. Import's summary suggests the target.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace model {

struct NearName {
  std::uint32_t input;   // a free input's node index
  std::uint32_t target;  // the first target, in node order, one edit away
};

// In node order of the free inputs. Costs one pass over the targets' names
// (each name and its one-character deletions looked up in a table of the
// free inputs' own), so a large model with few free inputs stays cheap.
std::vector<NearName> freeInputsNearTargets(const BooleanModel& model);

}  // namespace model
