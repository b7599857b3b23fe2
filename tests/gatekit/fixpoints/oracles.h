// Steady states of a BooleanModel found without the AND-NOT network, for the tests
// of `Gatekit fixpoints`: by trying every state, and by a BDD (BuDDy) of the
// model's own expressions. Also reads the command's TSV output back.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "command_run.h"  // tests/gatekit/support
#include "model/model.h"

namespace fixpoints_testing {

// A state as "0"/"1" characters, one per model node, in node order; sorted
// strings are then in the command's order.
using StateText = std::string;

model::BooleanModel readModelFile(const std::string& path);
model::BooleanModel readModelText(const std::string& bnet);

// x = f(x), evaluated from the model's expressions.
bool isSteadyState(const model::BooleanModel& model, const StateText& state);

// All 2^n states tried, in lexicographic order (n at most 24).
std::vector<StateText> bruteForceStates(const model::BooleanModel& model);

// The BDD of "every node equals its function" over the model's nodes; its
// satisfying assignments sorted, and their number in decimal. Throws
// BddTooLarge for a model of more than 20,000 expression nodes, and when
// the BDD outgrows 2^21 nodes or needs more than 64 garbage collections.
struct BddTooLarge : std::runtime_error {
  using std::runtime_error::runtime_error;
};
std::vector<StateText> bddStates(const model::BooleanModel& model);
std::string bddCount(const model::BooleanModel& model);

// The expected output of the command: the header of names, then the states.
std::string listing(const model::BooleanModel& model, const std::vector<StateText>& states);

// The command's output split into the header line and the states.
struct Listing {
  std::string header;
  std::vector<StateText> states;
};
Listing parseListing(const std::string& text);

// Runs `Gatekit fixpoints` in-process; stdout, stderr and the status.
using testing_support::CommandRun;
CommandRun runCommand(const std::vector<std::string>& args);

// Writes `text` to a file under the test's work directory and returns its path.
std::string writeFile(const std::string& name, const std::string& text);

}  // namespace fixpoints_testing
