// Gatescribe: runs the expression converter over the standard streams on a
// large stack.
#include <unistd.h>

#include <istream>
#include <ostream>

#include "converter/driver.h"
#include "runtime/fd_streams.h"
#include "runtime/large_stack.h"

int main() {
  return runOnLargeStack("Gatescribe", [] {
    FdInBuf inBuf(0);
    FdOutBuf outBuf(1);
    FdOutBuf errBuf(2, 4096);  // every message line is flushed as it ends
    std::istream in(&inBuf);
    std::ostream out(&outBuf);
    std::ostream err(&errBuf);
    return runConverter(in, out, err, ::isatty(1) == 1);
  });
}
