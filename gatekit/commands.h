// The subcommands of Gatekit, each a function over its arguments (without the
// program and subcommand names) and the standard streams, returning the exit
// status (gatekit/exit_status.h). main wires them to the standard streams;
// the tests call them in-process.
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
int runScreen(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace gatekit
