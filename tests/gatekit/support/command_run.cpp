// The in-process command runs and the input files of command_run.h.
#include "command_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace gatekit_testing {

CommandRun runCommand(Command command, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {out.str(), err.str(), status};
}

std::string writeFileIn(const std::string& directory, const std::string& name, const std::string& text) {
  ::mkdir(directory.c_str(), 0755);
  const std::string path = directory + "/" + name;
  // The process id keeps parallel writers apart, and staying in the same directory lets the rename
  // replace the target in one step.
  const std::string own = path + "." + std::to_string(::getpid());
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is renamed.
  std::ofstream(own, std::ios::binary) << text;
  std::rename(own.c_str(), path.c_str());
  return path;
}

}  // namespace gatekit_testing
