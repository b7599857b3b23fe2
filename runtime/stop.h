// The one way to end a long computation early, and the one way an analysis
// says how it ended. A caller owns a StopFlag and may set it from any
// thread or a signal handler (the commands on SIGINT and SIGTERM, the
// Python module on Ctrl-C or when a listing is abandoned); each analysis
// polls it in its loops (the SAT solver through its terminator, BuDDy at its
// garbage collections), throws Stopped inside, and returns with
// Outcome::Stopped, keeping what it already handed out.
#pragma once

#include <atomic>
#include <stdexcept>

namespace runtime {

using StopFlag = std::atomic<bool>;

struct Stopped : std::runtime_error {
  Stopped() : std::runtime_error("the analysis was stopped") {}
};

inline bool stopRequested(const StopFlag* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

inline void pollStop(const StopFlag* stop) {
  if (stopRequested(stop)) throw Stopped();
}

// How an analysis ended. Every analysis library returns one of these with
// its result; the commands map them to their exit statuses and summaries.
enum class Outcome {
  Complete,       // every result was handed out
  Limit,          // the caller's limit on the number of results was reached
  Stopped,        // the StopFlag was set
  ResourceLimit,  // a bound on nodes, memory, steps or time: more may exist
};

}  // namespace runtime
