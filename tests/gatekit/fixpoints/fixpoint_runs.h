// What the tests of `Gatekit fixpoints` share beyond the references of
// tests/gatekit/support: the command run in-process, its input files, and
// its TSV output written from states or read back.
#pragma once

#include <string>
#include <vector>

#include "command_run.h"  // tests/gatekit/support
#include "model/model.h"
#include "models.h"         // tests/gatekit/support
#include "steady_states.h"  // tests/gatekit/support

namespace fixpoints_testing {

using gatekit_testing::bddCount;
using gatekit_testing::bddStates;
using gatekit_testing::BddTooLarge;
using gatekit_testing::bruteForceStates;
using gatekit_testing::isSteadyState;
using gatekit_testing::modelFromFile;
using gatekit_testing::modelFromText;
using gatekit_testing::StateText;

// The expected output of the command: the header of names, then the states.
std::string listing(const model::BooleanModel& model, const std::vector<StateText>& states);

// The command's output split into the header line and the states.
struct Listing {
  std::string header;
  std::vector<StateText> states;
};
Listing parseListing(const std::string& text);

// Runs `Gatekit fixpoints` in-process; stdout, stderr and the status.
using gatekit_testing::CommandRun;
CommandRun runCommand(const std::vector<std::string>& args);

// Writes `text` to a file under the test's work directory and returns its path.
std::string writeFile(const std::string& name, const std::string& text);

}  // namespace fixpoints_testing
