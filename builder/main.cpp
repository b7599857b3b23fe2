// Gatewright: answers --help and --version or refuses other arguments, opens
// the tree log in the working directory, then runs the network builder over
// the standard streams on a large stack.
#include <fcntl.h>
#include <unistd.h>

#include <istream>
#include <ostream>

#include "builder/driver.h"
#include "builder/exit_status.h"
#include "builder/messages.h"
#include "help/gatewright.h"
#include "runtime/command_line.h"
#include "runtime/fd_streams.h"
#include "runtime/large_stack.h"

int main(int argc, char** argv) {
  prepareForLimits("Gatewright");
  const CommandLineTexts texts{help::gatewright::kProgram,
                               help::gatewright::kUsage,
                               help::gatewright::kHelp,
                               help::gatewright::kVersion,
                               gatewright::kStops.messageOf(gatewright::Stop::WriteFailed),
                               gatewright::kStops.statusOf(gatewright::Stop::WriteFailed)};
  if (const std::optional<int> status = answerCommandLine(argc, argv, texts)) return *status;
  return runOnLargeStack("Gatewright", [] {
    FdOutBuf errBuf(2, 4096);  // every message line is flushed as it ends
    std::ostream err(&errBuf);
    int logFd = ::open(gatewright::kLogFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (logFd >= 0 && logFd <= 2) {
      // A standard stream was closed and the log took its number: move the
      // log above them, so that the report cannot end up in it.
      const int moved = ::fcntl(logFd, F_DUPFD_CLOEXEC, 3);
      ::close(logFd);
      logFd = moved;
    }
    if (logFd < 0) return gatewright::kStops.stopRun(err, gatewright::Stop::LogUnavailable);
    int status;
    {
      FdInBuf inBuf(0);
      FdOutBuf outBuf(1);
      FdOutBuf logBuf(logFd);
      std::istream in(&inBuf);
      std::ostream out(&outBuf);
      std::ostream log(&logBuf);
      status = runBuilder(in, out, err, log);
    }
    ::close(logFd);
    return status;
  });
}
