// The network builder's run: reads one function per line, builds the network,
// runs the assembly passes and writes the report and the tree log. Gatewright's
// main calls it on the standard streams, the tests and the fuzz target on
// string streams.
#pragma once

#include <iosfwd>

#include "builder/exit_status.h"
#include "builder/messages.h"

namespace gatewright {

// Reads `in` to its end; the report goes to `out`, messages to `err`, the
// final functions to `log` (the already opened tree log). Returns the exit
// status (builder/exit_status.h).
int runBuilder(std::istream& in, std::ostream& out, std::ostream& err, std::ostream& log);

// How many retries of the negation push-down a line is given.
constexpr unsigned kNotRetries = 1000;

}  // namespace gatewright
