// Gatekit: dispatches to its subcommands over the standard streams, on a large
// stack like the filters (model functions can be nested thousands deep).
// Standard output is runtime's checked stream on file descriptor 1, so that a
// failed write reports its own cause; standard error is written unbuffered,
// so that its messages come out as they are written.
#include <ostream>
#include <string>

#include "check/messages.h"
#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/messages.h"
#include "runtime/fd_streams.h"
#include "runtime/large_stack.h"

int main(int argc, char** argv) {
  prepareForLimits("Gatekit");
  // Everything that allocates runs on the large stack, whose runner turns
  // exhausted memory into status 6.
  return runOnLargeStack("Gatekit", [&] {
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
    int status;
    const char* prefix;
    if (command == "--help" || command == "-h") {
      out << msg::gatekitUsage();
      status = kStatusOk;
      prefix = "Gatekit: ";
    } else if (command == "import") {
      status = runImport(args, out, err);
      prefix = msg::kImportPrefix;
    } else if (command == "export") {
      status = runExport(args, out, err);
      prefix = msg::kExportPrefix;
    } else if (command == "check") {
      status = runCheck(args, out, err);
      prefix = msg::kCheckPrefix;
    } else {
      err << msg::unknownCommand(command) << msg::gatekitUsage();
      return kStatusUsage;
    }
    out.flush();
    // A command that succeeded although its output did not get out (a full
    // disk, a file-size limit) has failed to write.
    if (status == kStatusOk && !out) {
      err << prefix << msg::cannotWrite(msg::standardOutput(), streamErrorText(out)) << '\n';
      status = kStatusIo;
    }
    return status;
  });
}
