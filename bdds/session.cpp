// The session's bounds live in BuDDy's hooks, which are global as the
// package is: the garbage collection hook counts the work and polls the
// stop flag, and the one session that holds the turn owns these globals.
#include "bdds/session.h"

#include <bdd.h>

#include <cassert>

namespace bdds {

namespace {

// The nodes made since the package started, as counted at each garbage
// collection (the table's size then), against the session's allowance.
std::uint64_t gMade = 0;
std::uint64_t gAllowed = ~std::uint64_t{0};
// The running session's stop flag.
const runtime::StopFlag* gStop = nullptr;

// Throwing here, before BuDDy collects anything, leaves a package that
// bdd_done shuts down whole.
void collecting(int before, bddGbcStat* stat) {
  if (!before) return;
  gMade += static_cast<std::uint64_t>(stat->nodes);
  if (gMade > gAllowed) throw TableFull(false);
  runtime::pollStop(gStop);
}

}  // namespace

Session::Session(const SessionOptions& options) : turn_(std::in_place, options.stop) {
  if (!turn_->taken()) {
    turn_.reset();
    throw runtime::Stopped();
  }
  start(options);
}

Session::Session(const Turn& held, const SessionOptions& options) {
  assert(held.taken());  // and the caller keeps it for as long as the session lives
  static_cast<void>(held);
  start(options);
}

void Session::start(const SessionOptions& options) {
  package_.emplace(options.variables, options.nodeLimit, options.spareVariables);
  gMade = 0;
  gAllowed = options.workLimit != 0 ? options.workLimit : ~std::uint64_t{0};
  gStop = options.stop;
  bdd_gbc_hook(collecting);  // silent, but keeps count
  if (options.tableGrowth > 0) bdd_setmaxincrease(options.tableGrowth);
}

Session::~Session() {
  gStop = nullptr;
  gAllowed = ~std::uint64_t{0};
  package_.reset();  // before the turn is given back
}

void Session::liftWorkLimit() { gAllowed = ~std::uint64_t{0}; }

std::uint64_t Session::nodesMade() const { return gMade + static_cast<std::uint64_t>(bdd_getnodenum()); }

std::uint64_t reorderSetupSteps() {
  const auto variables = static_cast<std::uint64_t>(bdd_varnum());
  return variables * variables * variables;
}

}  // namespace bdds
