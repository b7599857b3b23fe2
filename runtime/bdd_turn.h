// BuDDy, which the steady-state and trap-space analyses use, is one global
// package per process. A thread that starts it first takes its turn, and
// gives the turn back after shutting the package down, so that analyses on
// several threads (the Python module's) take it one after the other.
#pragma once

#include <atomic>

class BddTurn {
 public:
  // Waits for the turn; gives up waiting once `stop` is set, and then holds
  // no turn.
  explicit BddTurn(const std::atomic<bool>* stop = nullptr);
  ~BddTurn();
  BddTurn(const BddTurn&) = delete;
  BddTurn& operator=(const BddTurn&) = delete;
  bool taken() const { return taken_; }

 private:
  bool taken_ = false;
};

// True while a thread waits for the turn that another holds: a holder that
// can go on without BDDs gives the package up.
bool bddTurnWanted();
