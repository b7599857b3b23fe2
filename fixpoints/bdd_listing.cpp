#include "fixpoints/bdd_listing.h"

#include <algorithm>
#include <vector>

#include "fixpoints/cut_bdds.h"

namespace fixpoints {

namespace {

// Past this many cut variables the solver lists instead (the corpus models
// have 400 at most; a random network of 10^4 nodes has thousands).
constexpr std::size_t kMaxCut = 1024;
constexpr int kNodeLimit = 1 << 23;
// The conjunction of the conditions may have this many nodes at most.
constexpr int kSetBudget = 1 << 20;
// A piece holds at most this many states, and this many columns in all.
constexpr double kPieceStates = 4096;
constexpr double kPieceCells = 1 << 22;

class BddLister {
 public:
  BddLister(const Network& network, const CycleCut& cut, const StopFlag* stop)
      : network_(network),
        cut_(cut),
        columns_(network.initialCount),
        variables_(cut.cutNodes.size()),
        stop_(stop) {}

  // False when the conjunction outgrows its budget; nothing is handed out then.
  bool build() {
    CutBdds built(network_, cut_);
    std::uint64_t work = 0;
    if (!conjoinWithin(built.conditions, kSetBudget, set_, work, stop_)) return false;
    column_.resize(columns_);
    for (std::size_t c = 0; c < columns_; ++c)
      column_[c] = network_.inverted[c] ? !built.stored[c] : built.stored[c];
    return true;
  }

  // False when it gave the package up to another thread before the end.
  bool run(std::uint64_t limit, const std::function<bool(const State&)>& sink, EnumerationResult& result) {
    // (A package has one variable at least, which a cut without any doubles.)
    const double total = variables_ == 0 ? (set_ == bddtrue ? 1.0 : 0.0) : bdd_satcount(set_);
    const double piece =
        std::max(1.0, std::min(kPieceStates, kPieceCells / static_cast<double>(columns_ + 1)));
    struct Frame {
      bdd set;
      std::size_t column;
      bool zeroDone;
    };
    std::vector<Frame> stack;
    stack.push_back({set_, 0, false});
    while (!stack.empty()) {
      pollStop(stop_);
      if (packageWanted()) return false;
      Frame& frame = stack.back();
      if (frame.zeroDone) {
        const bdd one = frame.set & column_[frame.column];
        frame = {one, frame.column + 1, false};
        continue;
      }
      if (frame.set == bddfalse) {
        stack.pop_back();
        continue;
      }
      if (frame.column == columns_ || bdd_satcount(frame.set) <= piece) {
        if (!emit(frame.set, limit, sink, result)) {
          result.complete = static_cast<double>(result.found) == total;
          return true;
        }
        stack.pop_back();
        continue;
      }
      const bdd zero = frame.set & !column_[frame.column];
      if (zero == bddfalse || zero == frame.set) {  // the column takes one value here
        frame.column += 1;
        continue;
      }
      frame.zeroDone = true;
      const std::size_t next = frame.column + 1;
      stack.push_back({zero, next, false});
    }
    result.complete = true;
    return true;
  }

 private:
  // Hands out the states of a piece in order; false to stop.
  bool emit(const bdd& piece, std::uint64_t limit, const std::function<bool(const State&)>& sink,
            EnumerationResult& result) {
    states_.clear();
    batch_.assign(variables_, 0);
    filled_ = 0;
    assignment_.assign(variables_, 0);
    expand(piece, 0);
    if (filled_ != 0) evaluate();
    std::sort(states_.begin(), states_.end());
    for (const State& state : states_) {
      ++result.found;
      if (!sink(state)) return false;
      if (limit != 0 && result.found == limit) return false;
    }
    return true;
  }

  // Every assignment of the variables from `level` on under `f`; a level
  // that `f` does not test takes both values.
  void expand(const bdd& f, std::size_t level) {
    if (f == bddfalse) return;
    if (level == variables_) {
      for (std::size_t v = 0; v < variables_; ++v)
        if (assignment_[v]) batch_[v] |= std::uint64_t{1} << filled_;
      if (++filled_ == 64) evaluate();
      return;
    }
    const int var = bdd_level2var(static_cast<int>(level));
    const bool tests = f != bddtrue && bdd_var(f) == var;
    assignment_[static_cast<std::size_t>(var)] = 0;
    expand(tests ? bdd_low(f) : f, level + 1);
    assignment_[static_cast<std::size_t>(var)] = 1;
    expand(tests ? bdd_high(f) : f, level + 1);
    assignment_[static_cast<std::size_t>(var)] = 0;
  }

  // The states of the batch: every node's stored value, one bit per state.
  void evaluate() {
    word_.resize(network_.nodeCount());
    for (std::size_t node = 0; node < network_.nodeCount(); ++node)
      if (cut_.constant[node] >= 0) word_[node] = cut_.constant[node] ? ~std::uint64_t{0} : 0;
    for (std::size_t k = 0; k < variables_; ++k) word_[cut_.cutNodes[k]] = batch_[k];
    for (const std::uint32_t node : cut_.order) {
      std::uint64_t all = ~std::uint64_t{0};
      for (const Literal* lit = network_.literalsBegin(node); lit != network_.literalsEnd(node); ++lit)
        all &= lit->complemented ? ~word_[lit->node] : word_[lit->node];
      word_[node] = all;
    }
    for (std::size_t j = 0; j < filled_; ++j) {
      State state(columns_);
      for (std::size_t c = 0; c < columns_; ++c)
        state[c] = static_cast<char>(((word_[c] >> j) & 1) != network_.inverted[c]);
      states_.push_back(std::move(state));
    }
    std::fill(batch_.begin(), batch_.end(), 0);
    filled_ = 0;
  }

  const Network& network_;
  const CycleCut& cut_;
  const std::size_t columns_;
  const std::size_t variables_;
  bdd set_;                  // every steady state, as an assignment of the cut
  std::vector<bdd> column_;  // column -> the BDD of its model value
  std::vector<State> states_;
  std::vector<char> assignment_;      // variable -> value, during the expansion
  std::vector<std::uint64_t> batch_;  // variable -> its values in the batch, one bit per state
  std::size_t filled_ = 0;            // states in the batch
  std::vector<std::uint64_t> word_;   // node -> its stored values in the batch
  const StopFlag* stop_;
};

}  // namespace

bool listFromBdds(const Network& network, std::uint64_t limit, const std::function<bool(const State&)>& sink,
                  EnumerationResult& result, const StopFlag* stop) {
  CycleCut cut = findCycleCut(network, kMaxCut);
  if (!cut.complete) return false;
  try {
    placeForConditions(network, cut, kNodeLimit, stop);
    // Building has the bounded allowance of work; listing may take longer.
    bdds::Session session(cutSession(static_cast<int>(cut.cutNodes.size()), kNodeLimit, stop));
    BddLister lister(network, cut, stop);
    if (!lister.build()) return false;
    session.liftWorkLimit();
    return lister.run(limit, sink, result);
  } catch (const BddLimit&) {
    return false;
  }
}

}  // namespace fixpoints
