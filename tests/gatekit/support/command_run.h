// Runs a Gatekit command in-process and writes the input files it reads, for
// the tests of the analysis commands (fixpoints, trapspaces, attractors,
// simulate). Each test folder keeps its own work directory and wraps these
// with the command it tests.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

// What a command wrote and the status it returned.
struct CommandRun {
  std::string out;
  std::string err;
  int status;
};

using Command = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

CommandRun runCommand(Command command, const std::vector<std::string>& args);

// Writes `text` to `directory`/`name` (making the directory) and returns the
// path. ctest runs cases in parallel processes that write the same files:
// each writes its own copy and renames it into place.
std::string writeFileIn(const std::string& directory, const std::string& name, const std::string& text);

}  // namespace testing_support
