// The commands of Gatekit, each a function over its arguments (without the
// program and command names) and the standard streams, returning the exit
// status (gatekit/exit_status.h), and the table that main dispatches on.
// Each is defined in its own file in gatekit/commands/; the tests call them
// in-process.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace gatekit {

using Arguments = std::vector<std::string>;

int runImport(const Arguments& args, std::ostream& out, std::ostream& err);
int runExport(const Arguments& args, std::ostream& out, std::ostream& err);
int runConvert(const Arguments& args, std::ostream& out, std::ostream& err);
int runCheck(const Arguments& args, std::ostream& out, std::ostream& err);
int runFixpoints(const Arguments& args, std::ostream& out, std::ostream& err);
int runTrapspaces(const Arguments& args, std::ostream& out, std::ostream& err);
int runAttractors(const Arguments& args, std::ostream& out, std::ostream& err);
int runSimulate(const Arguments& args, std::ostream& out, std::ostream& err);
int runReach(const Arguments& args, std::ostream& out, std::ostream& err);
int runInfo(const Arguments& args, std::ostream& out, std::ostream& err);
int runStg(const Arguments& args, std::ostream& out, std::ostream& err);
int runScreen(const Arguments& args, std::ostream& out, std::ostream& err);

// The command table: a command's name on the command line, and its function.
struct Command {
  const char* name;
  int (*run)(const Arguments& args, std::ostream& out, std::ostream& err);
};
inline constexpr Command kCommands[] = {
    {"import", runImport},
    {"export", runExport},
    {"convert", runConvert},
    {"check", runCheck},
    {"fixpoints", runFixpoints},
    {"trapspaces", runTrapspaces},
    {"attractors", runAttractors},
    {"simulate", runSimulate},
    {"reach", runReach},
    {"info", runInfo},
    {"stg", runStg},
    {"screen", runScreen},
};

}  // namespace gatekit
