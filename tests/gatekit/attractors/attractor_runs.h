// What the attractor tests share: models from text or files, seeded random
// networks, the commands run in-process with their output read back, and
// the minimal trap spaces of a small model by trying every subspace.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "attractors.h"   // tests/gatekit/support: the reference from the state graph
#include "command_run.h"  // tests/gatekit/support
#include "model/model.h"

namespace attractors_testing {

using model::BooleanModel;
using model::kFalseExpr;
using model::kTrueExpr;

using gatekit_testing::Attractor;  // states as numbers, bit i for node i, ascending

model::BooleanModel modelFromText(const std::string& bnet);
model::BooleanModel modelFromFile(const std::string& path);
// Writes `text` under the tests' work folder; returns its path.
std::string writeFile(const std::string& name, const std::string& text);

// A random network of `nodes` nodes as .bnet text: each function a random
// truth table over one to three random regulators (a node may read itself),
// now and then a constant or a free input.
std::string randomNetwork(std::size_t nodes, std::uint64_t seed);

using testing_support::CommandRun;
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

// Every trap space of the model that holds no smaller one, as "01*"
// strings (at most 10 nodes), from every subspace tried.
std::vector<std::string> minimalTrapSpaces(const model::BooleanModel& model);
bool inside(std::uint32_t state, const std::string& subspace);

}  // namespace attractors_testing
