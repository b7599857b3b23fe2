// The answer to --help and --version, for every command: the texts come
// from the manual page (help/gatekit.h), and a failed write of them is a
// failed write like any other.
#pragma once

#include <iosfwd>

#include "gatekit/options.h"

namespace gatekit {

// Prints `help` for CommandLine::Help, the version for CommandLine::Version;
// returns the exit status.
int answerHelp(CommandLine line, const char* help, const char* prefix, std::ostream& out, std::ostream& err);

}  // namespace gatekit
