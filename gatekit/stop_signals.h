// SIGINT and SIGTERM turned into a request to stop, for the analyses that
// keep what they found: while a StopSignals lives, either signal only sets
// its StopFlag, which the analysis polls; the command then writes what it
// proved and ends with status 128 + the signal. The attractors and reach
// commands hold one around their search.
#pragma once

#include <signal.h>

#include "runtime/stop.h"

namespace gatekit {

class StopSignals {
 public:
  // Takes SIGINT and SIGTERM over, each unless it is ignored (a job started
  // in the background keeps ignoring it); the earlier handlers (the one
  // that finishes pending files, or the default) come back at the end.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The flag for the analysis's settings.
  const runtime::StopFlag* flag() const;
  // The signal that arrived, 0 while none has.
  int signal() const;
};

// "SIGINT", "SIGTERM", for the messages.
const char* signalName(int sig);

}  // namespace gatekit
