// The steady-state condition of an AND-NOT network is one small clause set per
// node: a node stores the AND of its literals. The solver holds those clauses
// once; the states are then found in order by a search over the model's
// columns, left to right, that fixes each column's prefix through
// assumptions:
//
// - the smallest state with a given prefix takes each next column at 0 when
//   the solver finds a state with that prefix and the column at 0, else at 1;
// - the next state after one is the smallest state whose prefix agrees with
//   it up to the last column that it set to 0 where a 1 is still possible,
//   with that column at 1.
//
// A state the solver returns serves as a witness for all the columns after
// the prefix, so a column that the witness already sets to 0 needs no call
// to be set. Where a column takes 0, the solver is asked whether 1 is
// possible too; if not, the column is forced by the columns before it and
// the solver is not told its value, since the prefix means the same without
// it: a call assumes only the columns where the prefix made a choice, and
// costs far less than one that assumes every column. When a prefix and a
// column value have no state, the solver names the part of the prefix that
// rules it out (its failed assumptions); that part is kept as a reason, and
// the value is ruled out without another call wherever the reason holds
// again. Memory stays that of the solver and a few arrays per column,
// however many states there are, and each column costs one call at most on
// the way to a state.
#include "fixpoints/enumerate.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "fixpoints/bdd_listing.h"
#include "sat/propagator.h"
#include "sat/solver.h"
#include "sat/tseitin.h"

namespace fixpoints {

namespace {

// The states the solver lists before the BDDs are tried.
constexpr std::uint64_t kSolverStates = 256;

int variableOf(std::size_t node) { return static_cast<int>(node) + 1; }

// The clauses of "node i stores the AND of its literals", for every node.
void addSteadyStateClauses(sat::Solver& solver, const Network& network) {
  const auto literalOf = [](const Literal& lit) {
    return lit.complemented ? -variableOf(lit.node) : variableOf(lit.node);
  };
  for (std::size_t node = 0; node < network.nodeCount(); ++node) {
    if (network.readsOnlyItself(node)) continue;
    sat::addAndGate(solver, variableOf(node), network.literalsBegin(node), network.literalsEnd(node),
                    literalOf);
  }
}

class LexicographicSearch {
 public:
  LexicographicSearch(const Network& network, const StopFlag* stop)
      : network_(network),
        stop_(stop),
        columns_(network.initialCount),
        value_(columns_, 0),
        witness_(columns_, 0),
        forced_(columns_, 0),
        markAt_(columns_ + 1, 0),
        reasons_(2 * columns_),
        nextReason_(2 * columns_, 0),
        solver_(stop) {
    solver_.set("profile", 0);  // no timing of the solver's phases: calls are short
    solver_.copyClausesTo(&propagator_);
    addSteadyStateClauses(solver_, network);
    solver_.copyClausesTo(nullptr);
    for (std::size_t column = 0; column < columns_; ++column) {
      solver_.freeze(variableOf(column));
      // Prefer 0 in every column: witnesses then set few columns to 1 that could be 0.
      solver_.phase(literalOf(column, 0));
    }
  }

  // Finds the smallest state; false when there is none.
  bool first() {
    if (solve() != 10) return false;
    readWitness(0);
    completeFrom(0);
    return true;
  }

  // Moves to the next state in order; false when there is none.
  bool next() { return advance(); }

  const State& state() const { return value_; }

 private:
  // The solver's answer: 10 (a state) or 20 (none); an interrupted call throws.
  int solve() {
    const int answer = solver_.solve();
    if (answer == sat::kStopped) pollStop(stop_);
    return answer;
  }

  // A column and its value as one number: 2 * column + value.
  using Setting = std::uint32_t;
  // Reasons kept per column and value; older ones make way for new ones.
  static constexpr std::size_t kReasonsKept = 8;

  // The solver literal that says "column holds model value `value`".
  int literalOf(std::size_t column, char value) const {
    const bool stored = (value != 0) != network_.inverted[column];
    return stored ? variableOf(column) : -variableOf(column);
  }

  // The solver's state on the columns from `first` on becomes the witness.
  void readWitness(std::size_t first) {
    for (std::size_t column = first; column < columns_; ++column)
      witness_[column] = solver_.holds(variableOf(column)) != network_.inverted[column];
  }

  // True when a reason recorded for `value` in `column` holds in the prefix.
  bool isRuledOut(std::size_t column, char value) const {
    for (const std::vector<Setting>& reason : reasons_[2 * column + value]) {
      bool holds = true;
      for (const Setting setting : reason)
        if (value_[setting / 2] != static_cast<char>(setting % 2)) {
          holds = false;
          break;
        }
      if (holds) return true;
    }
    return false;
  }

  // Asks the solver for a state with the current prefix [0, column) and
  // `value` in `column`. On success the state becomes the witness when
  // `keep` is set; otherwise the failed part of the prefix is kept as a
  // reason against the value.
  bool tryValue(std::size_t column, char value, bool keep) {
    for (const std::uint32_t c : choices_) solver_.assume(literalOf(c, value_[c]));
    solver_.assume(literalOf(column, value));
    if (solve() == 10) {
      if (keep) readWitness(column + 1);
      return true;
    }
    std::vector<Setting> reason;
    for (const std::uint32_t c : choices_)
      if (solver_.failed(literalOf(c, value_[c]))) reason.push_back(static_cast<Setting>(2 * c + value_[c]));
    std::vector<std::vector<Setting>>& kept = reasons_[2 * column + value];
    if (kept.size() < kReasonsKept) {
      kept.push_back(std::move(reason));
    } else {
      std::size_t& next = nextReason_[2 * column + value];
      kept[next] = std::move(reason);
      next = (next + 1) % kReasonsKept;
    }
    return false;
  }

  // Sets columns [column, columns_) to the smallest state that agrees with
  // the prefix; the witness is such a state.
  void completeFrom(std::size_t column) {
    for (std::size_t c = column; c < columns_; ++c) {
      markAt_[c] = propagator_.mark();
      const int propagated = propagator_.value(literalOf(c, 0));
      if (propagated != 0) {
        // The prefix forces the column: no call.
        value_[c] = propagated > 0 ? 0 : 1;
        forced_[c] = 1;
      } else if (witness_[c] == 0) {
        value_[c] = 0;
        forced_[c] = isRuledOut(c, 1) || !tryValue(c, 1, false);
      } else if (!isRuledOut(c, 0) && tryValue(c, 0, true)) {
        value_[c] = 0;
        forced_[c] = 0;  // the witness before showed a 1 there
      } else {
        value_[c] = 1;
        forced_[c] = 1;
      }
      if (!forced_[c]) choices_.push_back(static_cast<std::uint32_t>(c));
      // A state has the prefix, so propagation finds no conflict in it.
      const bool consistent = propagator_.assign(literalOf(c, value_[c]));
      assert(consistent);
      (void)consistent;
    }
  }

  bool advance() {
    while (!choices_.empty()) {
      const std::uint32_t c = choices_.back();
      if (value_[c] != 0) {
        choices_.pop_back();
        continue;
      }
      choices_.pop_back();
      propagator_.backtrack(markAt_[c]);
      value_[c] = 1;
      forced_[c] = 0;
      tryValue(c, 1, true);  // a state there is known to exist
      const bool consistent = propagator_.assign(literalOf(c, 1));
      assert(consistent);
      (void)consistent;
      choices_.push_back(c);
      completeFrom(c + 1);
      return true;
    }
    return false;
  }

  const Network& network_;
  const StopFlag* stop_;
  const std::size_t columns_;
  State value_;    // the current state, or the prefix under search
  State witness_;  // a state that agrees with the prefix (on the columns after it)
  // Column whose other value is ruled out by the columns before it.
  std::vector<char> forced_;
  // Column -> the propagator's mark before the column's value was assigned.
  std::vector<std::size_t> markAt_;
  // The clauses again, propagated along the prefix: a column that the
  // columns before it force by propagation alone costs no call.
  sat::Propagator propagator_;
  // The columns of the prefix that are not forced, in order: the assumptions.
  std::vector<std::uint32_t> choices_;
  // Per setting: sets of prefix settings under which it has no state.
  std::vector<std::vector<std::vector<Setting>>> reasons_;
  std::vector<std::size_t> nextReason_;  // per setting: the reason to replace next
  sat::Solver solver_;
};

// The solver of the last listing that asked to keep it, reachable to the end.
LexicographicSearch* gKept = nullptr;

EnumerationResult list(LexicographicSearch& search, const Network& network, std::uint64_t limit,
                       const std::function<bool(const State&)>& sink, ListingMethod method,
                       const StopFlag* stop) {
  EnumerationResult result;
  bool more = search.first();
  // Hands out the solver's states from its current one on, skipping the
  // first `skip` in order; stops after `most` of them (0: no bound).
  const auto fromSolver = [&](std::uint64_t skip, std::uint64_t most) {
    while (more && (most == 0 || result.found < most)) {
      pollStop(stop);
      ++result.found;
      if (result.found > skip && !sink(search.state())) return false;
      if (limit != 0 && result.found == limit) {
        result.complete = !search.next();  // the limit was the number of states
        return false;
      }
      more = search.next();
    }
    result.complete = !more;
    return more;
  };
  // The solver finds the first states at once, however large the network;
  // a set with more than that is listed from BDDs where they fit.
  if (method == ListingMethod::Solver) {
    fromSolver(0, 0);
    return result;
  }
  if (method == ListingMethod::Mixed && !fromSolver(0, kSolverStates)) return result;
  EnumerationResult fromBdds;
  const std::uint64_t listed = result.found;
  std::uint64_t seen = 0;
  if (listFromBdds(
          network, limit, [&](const State& state) { return ++seen <= listed || sink(state); }, fromBdds,
          stop))
    return fromBdds;
  // The BDDs did not fit, or another thread wanted them: the solver goes on,
  // past any state they handed out.
  fromSolver(std::max(listed, fromBdds.found), 0);
  return result;
}

}  // namespace

EnumerationResult enumerateSteadyStates(const Network& network, std::uint64_t limit,
                                        const std::function<bool(const State&)>& sink, ListingMethod method,
                                        SolverMemory memory, const StopFlag* stop) {
  auto search = std::make_unique<LexicographicSearch>(network, stop);
  const EnumerationResult result = list(*search, network, limit, sink, method, stop);
  if (memory == SolverMemory::KeptToExit) {
    delete gKept;
    gKept = search.release();
  }
  return result;
}

}  // namespace fixpoints
