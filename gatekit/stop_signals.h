// SIGINT and SIGTERM turned into a request to stop, for the analyses that
// keep what they found: while a StopSignals lives, either signal only sets
// its StopFlag, which the analysis polls; the command then writes what it
// proved and ends with status 128 + the signal. The fixpoints, trapspaces,
// attractors, reach and screen commands hold one around their search.
#pragma once

#include <signal.h>

#include "runtime/stop.h"

namespace gatekit {

class StopSignals {
 public:
  // What becomes of a signal that is ignored when the StopSignals begins:
  // kept ignored (a job started in the background keeps ignoring SIGINT),
  // or taken over as well (the screen, whose finished rows stay for
  // --resume, and which scripts start in the background and stop by
  // SIGINT).
  enum class Ignored { Kept, TakenOver };

  // Takes SIGINT and SIGTERM over; the earlier handlers (the one that
  // finishes pending files, or the default) come back at the end.
  explicit StopSignals(Ignored ignored = Ignored::Kept);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The flag for the analysis's settings.
  const runtime::StopFlag* flag() const;
  // The signal that arrived, 0 while none has.
  int signal() const;
  // Readable once a signal has arrived, for a loop that waits in poll(); -1
  // where no pipe could be made.
  int wakeFd() const { return wake_[0]; }

 private:
  int wake_[2];
};

// "SIGINT", "SIGTERM", for the messages.
const char* signalName(int sig);

}  // namespace gatekit
