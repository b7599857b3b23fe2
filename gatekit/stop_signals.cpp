// The handler only stores to the flag and the signal's number, both
// lock-free, and writes a byte to a non-blocking pipe, so it is
// async-signal-safe; nothing else changes while it runs.
#include "gatekit/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace gatekit {

namespace {

runtime::StopFlag gStop{false};
volatile sig_atomic_t gSignal = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction gPrevious[2];
bool gTaken[2] = {false, false};
int gWakeWrite = -1;

void onStopSignal(int sig) {
  gSignal = sig;
  gStop.store(true, std::memory_order_relaxed);
  if (gWakeWrite >= 0) {
    const char byte = 0;
    const ssize_t ignored = ::write(gWakeWrite, &byte, 1);  // a full pipe wakes the reader already
    (void)ignored;
  }
}

}  // namespace

StopSignals::StopSignals(Ignored ignored) {
  gStop.store(false);
  gSignal = 0;
  if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) wake_[0] = wake_[1] = -1;
  gWakeWrite = wake_[1];
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (int k = 0; k < 2; ++k) {
    gTaken[k] = ::sigaction(kStopSignals[k], nullptr, &gPrevious[k]) == 0 &&
                (ignored == Ignored::TakenOver || (gPrevious[k].sa_flags & SA_SIGINFO) != 0 ||
                 gPrevious[k].sa_handler != SIG_IGN) &&
                ::sigaction(kStopSignals[k], &action, nullptr) == 0;
  }
}

StopSignals::~StopSignals() {
  for (int k = 0; k < 2; ++k)
    if (gTaken[k]) ::sigaction(kStopSignals[k], &gPrevious[k], nullptr);
  gWakeWrite = -1;
  for (const int fd : wake_)
    if (fd >= 0) ::close(fd);
}

const runtime::StopFlag* StopSignals::flag() const { return &gStop; }

int StopSignals::signal() const { return gSignal; }

const char* signalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"; }

}  // namespace gatekit
