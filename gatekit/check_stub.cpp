// Placeholder until check exists.
#include <ostream>

#include "gatekit/commands.h"

int runCheck(const Arguments&, std::ostream&, std::ostream& err) {
  err << "Gatekit: check is not available yet\n";
  return 2;
}
