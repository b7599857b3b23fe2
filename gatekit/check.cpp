// `Gatekit check`: reads its arguments and runs the network check or, with
// --entries, the entries check. Called by Gatekit's main on its large stack.
#include <ostream>

#include "gatekit/check_entries.h"
#include "gatekit/check_messages.h"
#include "gatekit/check_network.h"
#include "gatekit/commands.h"

using namespace gatecheck;

int runCheck(const Arguments& args, std::ostream& out, std::ostream& err) {
  int status;
  if (args.size() == 3 && args[0] == "--entries")
    status = checkEntries(args[1], args[2], out, err);
  else if (args.size() == 3 && args[0].rfind("--", 0) != 0)
    status = checkNetwork(args[0], args[1], args[2], out, err);
  else {
    err << kUsage;
    return kStatusBadInput;
  }
  out.flush();
  return status;
}
