// The expression converter's run: every input line is an expression of its
// own, printed as its list of AND-NOT entries F1, N2, N3, ... Gatescribe's
// main calls it on the standard streams, the tests and the fuzz target on
// string streams.
#pragma once

#include <iosfwd>

#include "converter/exit_status.h"
#include "converter/messages.h"

namespace gatescribe {

// Reads `in` to its end; entries go to `out`, parse errors to `err`. Standard
// output is flushed before anything is written to `err` and at the end, so
// the two streams keep their order when they share one destination; with
// `flushEveryLine` it is also flushed after every line (an interactive
// terminal). Returns the exit status (converter/exit_status.h).
int runConverter(std::istream& in, std::ostream& out, std::ostream& err, bool flushEveryLine);

}  // namespace gatescribe
