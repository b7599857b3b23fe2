// The trap spaces of a small model found by trying every one of its 3^n
// subspaces against every state inside, from the model's own expressions:
// the reference of the trap-space tests, of the attractor tests (each
// attractor lies in a minimal trap space) and of the fuzz targets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/model.h"

namespace gatekit_testing {

// One '0', '1' or '*' per model node.
using SpaceText = std::string;

// Every state of `space` gives each node it fixes that value back.
bool isTrapSpace(const model::BooleanModel& model, const SpaceText& space);

// Of a model of at most 12 nodes: every trap space, the minimal ones, and
// the maximal ones other than the whole space; each list sorted as strings
// ('*' before '0' before '1').
struct TrapSpaces {
  std::vector<SpaceText> all;
  std::vector<SpaceText> minimal;
  std::vector<SpaceText> maximal;
};
TrapSpaces everyTrapSpace(const model::BooleanModel& model);

// The minimal trap spaces, or the maximal ones, in the command's order
// (minimal: 0 before 1 before '*'; maximal: '*' before 0 before 1).
std::vector<SpaceText> bruteForceTrapSpaces(const model::BooleanModel& model, bool maximal);

// Whether the state (bit i the value of node i) lies in `space`.
bool inside(std::uint32_t state, const SpaceText& space);

}  // namespace gatekit_testing
