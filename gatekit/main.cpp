// Gatekit: dispatches to its subcommands over the standard streams, on a large
// stack like the filters (model functions can be nested thousands deep).
// Standard output is runtime's checked stream on file descriptor 1, so that a
// failed write reports its own cause; standard error is written unbuffered,
// so that its messages come out as they are written.
#include <ostream>
#include <string>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "runtime/fd_streams.h"
#include "runtime/large_stack.h"

int main(int argc, char** argv) {
  FdOutBuf outBuf(1);
  FdOutBuf errBuf(2, 0);
  std::ostream out(&outBuf);
  std::ostream err(&errBuf);
  if (argc < 2) {
    err << msg::gatekitUsage();
    return kStatusUsage;
  }
  const std::string command = argv[1];
  const Arguments args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h") {
    out << msg::gatekitUsage();
    return kStatusOk;
  }
  return runOnLargeStack("Gatekit", [&] {
    int status;
    if (command == "import")
      status = runImport(args, out, err);
    else if (command == "export")
      status = runExport(args, out, err);
    else if (command == "check")
      status = runCheck(args, out, err);
    else {
      err << msg::unknownCommand(command) << msg::gatekitUsage();
      status = kStatusUsage;
    }
    out.flush();
    return status;
  });
}
