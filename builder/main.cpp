// Gatewright: opens the tree log in the working directory, then runs the
// network builder over the standard streams on a large stack.
#include <fcntl.h>
#include <unistd.h>

#include <istream>
#include <ostream>

#include "builder/driver.h"
#include "builder/messages.h"
#include "runtime/fd_streams.h"
#include "runtime/large_stack.h"

int main() {
  return runOnLargeStack("Gatewright", [] {
    FdOutBuf errBuf(2, 0);  // unbuffered: every message is written at once
    std::ostream err(&errBuf);
    const int logFd = ::open(gatewright::kLogFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (logFd < 0) {
      err << gatewright::kLogOpenFailed << std::endl;
      return gatewright::kStatusLogUnavailable;
    }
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
