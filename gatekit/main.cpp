// Gatekit: answers --help and --version, or dispatches to its subcommands
// over the standard streams, on a large stack like the filters (model
// functions can be nested thousands deep). Standard output is runtime's
// checked stream on file descriptor 1, so that a failed write reports its own
// cause; standard error is written unbuffered, so that its messages come out
// as they are written.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ostream>
#include <string>

#include "gatekit/commands.h"
#include "gatekit/exit_status.h"
#include "gatekit/files.h"
#include "gatekit/messages.h"
#include "help/gatekit.h"
#include "runtime/fd_streams.h"
#include "runtime/large_stack.h"

namespace {

// A standard stream that was closed keeps its number taken by /dev/null,
// opened the wrong way round: a file the command opens cannot end up behind
// it, and a write to a closed standard output still fails, as it should.
void holdStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd)
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
}

}  // namespace

// Before the libraries' initialisers, which allocate (runtime/large_stack.h).
__attribute__((section(".preinit_array"),
               used)) void (*const gBeforeLibraries)(int, char**, char**) = runtime::prepareBeforeLibraries;

int main(int argc, char** argv) {
  holdStandardStreams();
  gatekit::files::settleBeforeCommits();
  runtime::prepareForLimits("Gatekit");
  // Everything that allocates runs on the large stack, whose runner turns
  // exhausted memory into status 6.
  return runtime::runOnLargeStack("Gatekit", [&] {
    runtime::FdOutBuf outBuf(1);
    runtime::FdOutBuf errBuf(2, 0);
    std::ostream out(&outBuf);
    std::ostream err(&errBuf);
    if (argc < 2) {
      err << help::gatekit::kUsage;
      return gatekit::kStatusUsage;
    }
    const std::string command = argv[1];
    const gatekit::Arguments args(argv + 2, argv + argc);
    if (command == "--help" || command == "-h" || command == "--version") {
      out << (command == "--version" ? help::gatekit::kVersion : help::gatekit::kHelp);
      return gatekit::files::flushStandardOutput(out, gatekit::msg::kGatekitPrefix, err) ? gatekit::kStatusOk
                                                                                         : gatekit::kStatusIo;
    }
    for (const gatekit::Command& known : gatekit::kCommands)
      if (command == known.name) {
        const int status = known.run(args, out, err);
        out.flush();
        return status;
      }
    err << gatekit::msg::unknownCommand(command) << help::gatekit::kUsage;
    return gatekit::kStatusUsage;
  });
}
