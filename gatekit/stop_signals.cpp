// The handler only stores to the flag and the signal's number, both
// lock-free, so it is async-signal-safe; nothing else changes while it
// runs.
#include "gatekit/stop_signals.h"

#include <atomic>

namespace gatekit {

namespace {

runtime::StopFlag gStop{false};
volatile sig_atomic_t gSignal = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction gPrevious[2];
bool gTaken[2] = {false, false};

void onStopSignal(int sig) {
  gSignal = sig;
  gStop.store(true, std::memory_order_relaxed);
}

}  // namespace

StopSignals::StopSignals() {
  gStop.store(false);
  gSignal = 0;
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (int k = 0; k < 2; ++k) {
    gTaken[k] = ::sigaction(kStopSignals[k], nullptr, &gPrevious[k]) == 0 &&
                ((gPrevious[k].sa_flags & SA_SIGINFO) != 0 || gPrevious[k].sa_handler != SIG_IGN) &&
                ::sigaction(kStopSignals[k], &action, nullptr) == 0;
  }
}

StopSignals::~StopSignals() {
  for (int k = 0; k < 2; ++k)
    if (gTaken[k]) ::sigaction(kStopSignals[k], &gPrevious[k], nullptr);
}

const runtime::StopFlag* StopSignals::flag() const { return &gStop; }

int StopSignals::signal() const { return gSignal; }

const char* signalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"; }

}  // namespace gatekit
