// The trap spaces of a small model found by trying every one of its 3^n
// subspaces against every state inside, from the model's own expressions,
// for the tests of `Gatekit trapspaces`; and the command run in-process.
#pragma once

#include <string>
#include <vector>

#include "command_run.h"  // tests/gatekit/support
#include "model/model.h"

namespace trapspaces_testing {

// One '0', '1' or '*' per model node.
using SpaceText = std::string;

// Every state of `space` gives each node it fixes that value back.
bool isTrapSpace(const model::BooleanModel& model, const SpaceText& space);

// The minimal trap spaces, or the maximal ones other than the whole space,
// of a model of at most 12 nodes, sorted in the command's order.
std::vector<SpaceText> bruteForceTrapSpaces(const model::BooleanModel& model, bool maximal);

// The command's expected output: the header of names, then the lines.
std::string listing(const model::BooleanModel& model, const std::vector<SpaceText>& spaces);
// The lines of the command's output after its header.
std::vector<SpaceText> parseSpaces(const std::string& out);

using testing_support::CommandRun;
CommandRun runTrapspacesCommand(const std::vector<std::string>& args);

// Writes `text` to a file under the tests' work directory and returns its path.
std::string writeFile(const std::string& name, const std::string& text);

}  // namespace trapspaces_testing
