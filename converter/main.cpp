// Gatescribe: answers --help and --version or refuses other arguments, then
// runs the expression converter over the standard streams on a large stack.
#include <unistd.h>

#include <istream>
#include <ostream>

#include "converter/driver.h"
#include "converter/exit_status.h"
#include "converter/messages.h"
#include "help/gatescribe.h"
#include "runtime/command_line.h"
#include "runtime/fd_streams.h"
#include "runtime/large_stack.h"

int main(int argc, char** argv) {
  runtime::prepareForLimits("Gatescribe");
  const runtime::CommandLineTexts texts{help::gatescribe::kProgram,
                                        help::gatescribe::kUsage,
                                        help::gatescribe::kHelp,
                                        help::gatescribe::kVersion,
                                        gatescribe::kStops.messageOf(gatescribe::Stop::WriteFailed),
                                        gatescribe::kStops.statusOf(gatescribe::Stop::WriteFailed)};
  if (const std::optional<int> status = runtime::answerCommandLine(argc, argv, texts)) return *status;
  return runtime::runOnLargeStack("Gatescribe", [] {
    runtime::FdInBuf inBuf(0);
    runtime::FdOutBuf outBuf(1);
    runtime::FdOutBuf errBuf(2, 4096);  // every message line is flushed as it ends
    std::istream in(&inBuf);
    std::ostream out(&outBuf);
    std::ostream err(&errBuf);
    return gatescribe::runConverter(in, out, err, ::isatty(1) == 1);
  });
}
