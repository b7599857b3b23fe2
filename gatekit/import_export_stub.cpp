// Placeholder until import and export exist.
#include <ostream>

#include "gatekit/commands.h"

int runExport(const Arguments&, std::ostream&, std::ostream& err) {
  err << "Gatekit: export is not available yet\n";
  return 2;
}
