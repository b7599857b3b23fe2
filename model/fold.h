// The constructors of model expressions, which fold constants as they build:
// an AND with a false operand is false, true operands are dropped, and so on,
// so that a constant only ever stands as a whole function. The model readers
// build every expression through these; nothing else appends to the arena.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace model {

// A variable that reads node `node` (0-based index).
std::uint32_t makeVar(BooleanModel& model, std::uint32_t node);
// !operand, folded: !0 is 1, !1 is 0, !!a is a.
std::uint32_t makeNot(BooleanModel& model, std::uint32_t operand);
// The AND (or OR) of `operands` in order, folded: the absorbing constant
// anywhere gives that constant, the neutral one is dropped, no operand left
// gives the neutral constant, one operand left is returned itself.
std::uint32_t makeAnd(BooleanModel& model, const std::vector<std::uint32_t>& operands);
std::uint32_t makeOr(BooleanModel& model, const std::vector<std::uint32_t>& operands);

}  // namespace model
