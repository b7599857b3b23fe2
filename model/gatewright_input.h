// Writes a model as Gatewright's input: line k is node k's function over the
// variables x1, x2, ... in the parser's syntax (`!`, `&`, `|`, parentheses).
// Called by `Gatekit import`; the tests use it to feed Gatewright.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "model/model.h"

namespace model {

// Negations are pushed down to the variables while writing (De Morgan), so
// that Gatewright has no NOT over an operator to rewrite, however long the
// function. A constant function is written as 0 or 1.
void writeGatewrightInput(std::ostream& out, const BooleanModel& model);

// Node `node`'s function as the line above, but over the model's names (as
// .bnet writes them): how `Gatekit check --model` shows it.
std::string modelFunctionText(const BooleanModel& model, std::size_t node);

}  // namespace model
