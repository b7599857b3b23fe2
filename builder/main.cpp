// Gatewright: answers --help and --version or refuses other arguments, opens
// the tree log in the working directory, then runs the network builder over
// the standard streams on a large stack.
#include <cstring>
#include <istream>
#include <ostream>

#include "builder/driver.h"
#include "builder/exit_status.h"
#include "builder/messages.h"
#include "help/gatewright.h"
#include "runtime/command_line.h"
#include "runtime/fd_streams.h"
#include "runtime/file_replacement.h"
#include "runtime/large_stack.h"

int main(int argc, char** argv) {
  runtime::prepareForLimits("Gatewright");
  const runtime::CommandLineTexts texts{help::gatewright::kProgram,
                                        help::gatewright::kUsage,
                                        help::gatewright::kHelp,
                                        help::gatewright::kVersion,
                                        gatewright::kStops.messageOf(gatewright::Stop::WriteFailed),
                                        gatewright::kStops.statusOf(gatewright::Stop::WriteFailed)};
  if (const std::optional<int> status = runtime::answerCommandLine(argc, argv, texts)) return *status;
  return runtime::runOnLargeStack("Gatewright", [] {
    runtime::FdOutBuf errBuf(2, 4096);  // every message line is flushed as it ends
    std::ostream err(&errBuf);
    // The log is written to a temporary file beside it and put in place when
    // the run ends, however it ends: a reader sees one run's log, and after a
    // stop the log holds what the run wrote before it, as if written in place.
    runtime::FileReplacement logFile(runtime::FileReplacement::Unfinished::PutInPlace);
    if (!logFile.open(gatewright::kLogFileName))
      return gatewright::kStops.stopRun(err, gatewright::Stop::LogUnavailable);
    int status;
    {
      runtime::FdInBuf inBuf(0);
      runtime::FdOutBuf outBuf(1);
      runtime::FdOutBuf logBuf(logFile.fd());
      std::istream in(&inBuf);
      std::ostream out(&outBuf);
      std::ostream log(&logBuf);
      status = gatewright::runBuilder(in, out, err, log);
    }
    const bool complete = status == gatewright::kStatusOk || status == gatewright::kStatusLinesRejected;
    if (!logFile.commit() && complete)
      return gatewright::kStops.stopRun(err, gatewright::Stop::LogWriteFailed,
                                        std::strerror(logFile.error()));
    return status;
  });
}
