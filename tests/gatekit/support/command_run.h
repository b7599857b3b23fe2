// Runs a Gatekit command in-process and writes the files it reads, for the
// tests of the commands (tests/gatekit/commands_test.cpp, the analyses'
// folders, the screen): a command's output and status, an input file
// written whole, a fresh folder per test, a file read back.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace gatekit_testing {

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

// A fresh folder per test, a file written whole, a file read back.
using testing_support::readFile;
using testing_support::testDirectory;
using testing_support::writeFile;

}  // namespace gatekit_testing
