// The network builder's run: reads one function per line, builds the network,
// runs the assembly passes and writes the report and the tree log.
#pragma once

#include <iosfwd>

// Reads `in` to its end; the report goes to `out`, messages to `err`, the
// final functions to `log` (the already opened tree log). Returns the exit
// status (builder/messages.h).
int runBuilder(std::istream& in, std::ostream& out, std::ostream& err, std::ostream& log);
