// What the attractor tests share beyond the references of
// tests/gatekit/support: the commands run in-process with their output read
// back, and their input files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "attractors.h"   // tests/gatekit/support: the reference from the state graph
#include "command_run.h"  // tests/gatekit/support
#include "model/model.h"
#include "models.h"       // tests/gatekit/support
#include "trap_spaces.h"  // tests/gatekit/support

namespace attractors_testing {

using model::BooleanModel;
using model::kFalseExpr;
using model::kTrueExpr;

using gatekit_testing::Attractor;  // states as numbers, bit i for node i, ascending

using gatekit_testing::everyTrapSpace;
using gatekit_testing::inside;
using gatekit_testing::modelFromFile;
using gatekit_testing::modelFromText;
using gatekit_testing::randomNetwork;

// Writes `text` under the tests' work folder; returns its path.
std::string writeFile(const std::string& name, const std::string& text);

using gatekit_testing::CommandRun;
CommandRun runAttractors(const std::vector<std::string>& args);
CommandRun runSimulate(const std::vector<std::string>& args);
CommandRun runFixpoints(const std::vector<std::string>& args);
CommandRun runTrapspaces(const std::vector<std::string>& args);
CommandRun runReach(const std::vector<std::string>& args);

// The command's output read back, each attractor with the rows it got.
struct Listed {
  std::string size;
  std::vector<std::string> rows;  // the value columns joined, as "01*0"
};
struct Listing {
  std::vector<std::string> names;
  std::vector<Listed> attractors;  // in the order of their numbers
};
Listing parseListing(const std::string& out);

std::uint32_t stateNumber(const std::string& row);  // bit i is column i
std::string stateText(std::uint32_t state, std::size_t nodes);

// The listed attractors as the reference writes them: the states of each
// sorted, the list sorted. Fails the test on a row of a subspace.
std::vector<Attractor> asStateSets(const Listing& listing);

}  // namespace attractors_testing
