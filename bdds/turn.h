// BuDDy, which the steady-state and trap-space analyses use, is one global
// package per process. A thread that starts it first takes its turn, and
// gives the turn back after shutting the package down, so that analyses on
// several threads (the Python module's) take it one after the other.
#pragma once

#include <atomic>

namespace bdds {

// Take it before a Package (bdds/package.h), so that it is given back after
// the package is shut down.
class Turn {
 public:
  // Waits for the turn; gives up waiting once `stop` is set, and then holds
  // no turn.
  explicit Turn(const std::atomic<bool>* stop = nullptr);
  ~Turn();
  Turn(const Turn&) = delete;
  Turn& operator=(const Turn&) = delete;
  bool taken() const { return taken_; }

 private:
  bool taken_ = false;
};

// True while a thread waits for the turn that another holds: a holder that
// can go on without BDDs gives the package up.
bool turnWanted();

// For a child of fork only, which has no other thread: whether the parent's
// threads held the turn, so that the package stays in use for good.
bool turnTakenAtFork();

}  // namespace bdds
