// One analysis's hold on BuDDy, the one BDD package of the process: its turn
// (bdds/turn.h), the package under its bounds (bdds/package.h: the node
// table's limit and what a limit on the address space leaves), a bound on
// the work, and the stop hook. The steady states, the trap spaces and the
// attractors start their BDDs through it, and nothing else starts BuDDy.
#pragma once

#include <cstdint>
#include <optional>

#include "bdds/package.h"
#include "bdds/turn.h"
#include "runtime/stop.h"

namespace bdds {

struct SessionOptions {
  int variables = 1;
  // Variables that are never read, which only deepen BuDDy's stack of
  // intermediate results (see Package): composition needs them.
  int spareVariables = 0;
  int nodeLimit = 0;  // nodes in the table at most; 0: no limit but memory
  // The nodes made in all, as counted at every garbage collection (the
  // table's size then), which bounds the time too; 0: no bound.
  std::uint64_t workLimit = 0;
  // The most nodes the table grows by at a time; 0: the package's own.
  int tableGrowth = 0;
  // Polled while waiting for the turn and at every garbage collection.
  const runtime::StopFlag* stop = nullptr;
};

// Starts the package with the options' variables, all on the level of their
// number, and shuts it down at the end. Past the node limit or the memory
// left, an operation throws TableFull; past the work limit, TableFull at the
// caller's limit; once `stop` is set, the next garbage collection throws
// runtime::Stopped. After any of these the session must end: the BDDs of the
// operation are not complete. More variables than BuDDy holds throw
// TooManyVariables, before anything starts.
class Session {
 public:
  // Waits for the turn first; throws runtime::Stopped when `stop` ends the wait.
  explicit Session(const SessionOptions& options);
  // Within a turn that the caller holds (taken), so that packages started one
  // after another keep it in between.
  Session(const Turn& held, const SessionOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // From now on the package may make any number of nodes.
  void liftWorkLimit();
  // The nodes made so far, as the work limit counts them, and those in use.
  std::uint64_t nodesMade() const;

 private:
  void start(const SessionOptions& options);

  std::optional<Turn> turn_;  // taken before the package starts, given back after it is shut down
  std::optional<Package> package_;
};

// The steps that BuDDy's reordering (bdd_reorder, bdd_setvarorder) spends
// before it moves a variable: for every node that is referenced from
// outside, at least the two of each variable, it visits every pair of
// variables, so about variables^3 steps however small the BDDs are. A caller
// compares it with what the reordering would save.
std::uint64_t reorderSetupSteps();

}  // namespace bdds
