// What the tests of `Gatekit trapspaces` share beyond the references of
// tests/gatekit/support: the command run in-process, its input files, and
// its output written from trap spaces or read back.
#pragma once

#include <string>
#include <vector>

#include "command_run.h"  // tests/gatekit/support
#include "model/model.h"
#include "models.h"       // tests/gatekit/support
#include "trap_spaces.h"  // tests/gatekit/support

namespace trapspaces_testing {

using gatekit_testing::bruteForceTrapSpaces;
using gatekit_testing::isTrapSpace;
using gatekit_testing::modelFromFile;
using gatekit_testing::modelFromText;
using gatekit_testing::SpaceText;

// The command's expected output: the header of names, then the lines.
std::string listing(const model::BooleanModel& model, const std::vector<SpaceText>& spaces);
// The lines of the command's output after its header.
std::vector<SpaceText> parseSpaces(const std::string& out);

using gatekit_testing::CommandRun;
CommandRun runTrapspacesCommand(const std::vector<std::string>& args);

// Writes `text` to a file under the tests' work directory and returns its path.
std::string writeFile(const std::string& name, const std::string& text);

}  // namespace trapspaces_testing
