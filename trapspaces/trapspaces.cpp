// The listing: one solver holds the trap-space clauses (trapspaces/encoding.h)
// and a clause per trap space listed, and a depth-first search over the
// nodes in order decides one column at a time, each branch asked of the
// solver through assumptions. No trap space has to be shrunk or grown: the
// order of the branches makes every leaf the one sought.
//
// Minimal ones: a column is tried at 0, then at 1, then free. Fixing a
// column is inherited by every trap space inside, so "some trap space has
// these fixed columns" is the same as "some minimal one has them". Once
// both fixed branches of a column are exhausted, the minimal ones still
// unlisted under that prefix all leave it free, and the free branch needs
// no assumption. At the last column the prefix is itself a minimal trap
// space; the clause added then excludes every trap space that meets it (one
// of its fixed columns at the same value), which no other minimal one does
// (they are pairwise disjoint), and every trap space left contains an
// unlisted minimal one. The clause names the fixed columns only, so a
// listing of many spaces of a large model stays small.
//
// Maximal ones: the same search with what is inherited the other way round.
// A free column is kept by every trap space that contains one, so a column is
// tried free first, then at 0, then at 1, with one clause that excludes the
// whole space and, per maximal one listed, a clause that excludes the trap
// spaces inside it.
//
// A state the solver returns serves as a witness for the deeper columns: a
// branch that the witness satisfies needs no call until a clause is added.
// A branch that has no trap space under a prefix still has none when the
// prefix holds more, and none after more clauses: the failed assumptions of
// such a call are kept as a reason, and the branch is ruled out without a
// call wherever the reason holds again. When a prefix has no trap space
// left, the deepest column of its failed assumptions is as far down as one
// can still be: the search jumps there instead of walking up column by
// column.
//
// Before the solver is asked, the prefix's assumptions are propagated
// (sat/propagator.h), kept along the search: a branch that propagation rules
// out costs no call, where each call would propagate the prefix anew. For
// the minimal ones the propagator also holds the converse clauses
// (encoding.h: a minimal trap space is its own image), so that it
// percolates what the prefix fixes. A model with millions of steady states
// is then listed mostly without calls: a branch whose propagation fixes
// every column is a steady state not listed yet, a witness like a solver's
// model; the free branch of a column is ruled out where propagation fixes
// the column, where the node is its own function, or where it leaves one
// subspace that holds a steady state; and after each space listed the
// search climbs up past the branches that propagation decides before it
// asks the solver where to go on.
//
// A model with few minimal trap spaces (random networks, most models with
// few inputs) is listed another way first, since the depth-first search
// pays a refutation for every column that it fixes wrongly, and on such
// models each refutation is nearly as hard as the whole question. Any trap
// space the solver finds (its hit atoms tried false first, so it is small)
// is shrunk by asking for one strictly inside it (one more fixed column)
// until there is none; that one is minimal and its clause excludes it, and
// the next call asks for a trap space that meets none of those found. When
// the solver answers that none is left, all of them are known: they are
// sorted into the listing's order and handed out. Past kFewMinimal found,
// that search is given up and its clauses switched off (they stand behind
// one literal that its calls assume), and the depth-first search lists the
// model, keeping what the solver has learned. A model whose free inputs
// alone make more than kFewMinimal (minimalTrapSpacesAtLeast) goes to the
// depth-first search at once.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "sat/prefix_solver.h"
#include "sat/propagator.h"
#include "sat/solver.h"
#include "trapspaces/encoding.h"
#include "trapspaces/trapspaces.h"

namespace trapspaces {

namespace {

// The three branches of a column, in the order they are tried.
constexpr int kBranches = 3;

// Minimal trap spaces that are found unordered and sorted at most; a model
// with more is listed by the depth-first search.
constexpr std::size_t kFewMinimal = 64;

// The listing's order of two subspaces: 0 before 1 before free, the first
// node most significant.
bool listedBefore(const Subspace& a, const Subspace& b) {
  for (std::size_t column = 0; column < a.size(); ++column) {
    const int x = a[column] == model::kFree ? 2 : a[column];
    const int y = b[column] == model::kFree ? 2 : b[column];
    if (x != y) return x < y;
  }
  return false;
}

class Search {
 public:
  Search(const model::BooleanModel& model, const Options& options)
      : model_(model),
        options_(options),
        maximal_(options.kind == Kind::Maximal),
        columns_(model.nodeCount()),
        taken_(columns_, 0),
        next_(columns_ + 1, 0),
        witness_(2 * columns_, 0),
        reasons_(kBranches * columns_),
        nextReason_(kBranches * columns_, 0),
        markAt_(columns_ + 1, 0),
        many_(!maximal_ && minimalTrapSpacesAtLeast(model) > kFewMinimal) {
    startSolver(many_);
  }

  Result run(const std::function<bool(const Subspace&)>& sink) {
    Result result;
    // (The encoding ends early only when stopped.)
    if (!encoded_) {
      result.outcome = runtime::Outcome::Stopped;
      return result;
    }
    if (!maximal_ && !many_) {
      std::vector<Subspace> few;
      const bool all = findFew(few);
      if (stopped_ || runtime::stopRequested(options_.stop)) {
        result.outcome = runtime::Outcome::Stopped;
        return result;
      }
      if (all) {
        std::sort(few.begin(), few.end(), listedBefore);
        for (const Subspace& space : few) {
          ++result.found;
          if (!sink(space) || (options_.limit != 0 && result.found >= options_.limit)) {
            result.outcome = runtime::Outcome::Limit;
            return result;
          }
        }
        return result;
      }
    }
    if (!solve({})) {
      if (stopped_) result.outcome = runtime::Outcome::Stopped;
      return result;
    }
    Subspace line(columns_, model::kFree);
    std::size_t depth = 0;
    next_[0] = 0;
    markAt_[0] = propagator_.mark();
    while (true) {
      if (stopped_ || runtime::stopRequested(options_.stop)) {
        result.outcome = runtime::Outcome::Stopped;
        return result;
      }
      if (depth == columns_) {
        for (std::size_t column = 0; column < columns_; ++column) {
          const char symbol = symbolOf(taken_[column]);
          line[column] = symbol == '*' ? model::kFree : static_cast<signed char>(symbol - '0');
        }
        ++result.found;
        if (!sink(line) || (options_.limit != 0 && result.found >= options_.limit)) {
          result.outcome = runtime::Outcome::Limit;
          return result;
        }
        exclude();
      } else {
        bool advanced = false;
        while (next_[depth] < kBranches && !advanced && !stopped_) {
          const int branch = next_[depth]++;
          if (tryBranch(depth, branch)) {
            taken_[depth] = branch;
            enter(depth, branch);
            ++depth;
            next_[depth] = 0;
            markAt_[depth] = propagator_.mark();
            advanced = true;
          }
        }
        if (advanced || stopped_) continue;
      }
      // No trap space is left with the prefix [0, depth): move up to the
      // deepest column that still has one, and on to its next branch; first
      // as far as the branches are decided without a call.
      const Climb climbed = climb(depth);
      if (climbed == Climb::Advanced) continue;
      if (climbed == Climb::Exhausted) break;
      if (!deepestOpen(depth, depth)) {
        if (!stopped_) break;
        result.outcome = runtime::Outcome::Stopped;
        return result;
      }
      propagator_.backtrack(markAt_[depth]);
    }
    return result;
  }

 private:
  // A column and a branch as one number.
  using Setting = std::uint32_t;
  static constexpr std::size_t kReasonsKept = 8;

  char symbolOf(int branch) const {
    static constexpr char kMinimal[] = {'0', '1', '*'};
    static constexpr char kMaximal[] = {'*', '0', '1'};
    return maximal_ ? kMaximal[branch] : kMinimal[branch];
  }

  // The assumptions of a branch: a fixed column excludes the other value, a
  // free one of the maximal search needs both.
  void assumptionsOf(std::size_t column, int branch, std::vector<int>& out) const {
    const char symbol = symbolOf(branch);
    if (symbol == '0') out.push_back(-hitVariable(column, 1));
    if (symbol == '1') out.push_back(-hitVariable(column, 0));
    if (symbol == '*' && maximal_) {
      out.push_back(hitVariable(column, 0));
      out.push_back(hitVariable(column, 1));
    }
  }

  bool witnessFits(std::size_t column, int branch) const {
    const bool can0 = witness_[2 * column] != 0, can1 = witness_[2 * column + 1] != 0;
    switch (symbolOf(branch)) {
      case '0':
        return !can1;
      case '1':
        return !can0;
      default:
        return !maximal_ || (can0 && can1);
    }
  }

  bool isRuledOut(std::size_t column, int branch) const {
    for (const std::vector<Setting>& reason : reasons_[kBranches * column + branch]) {
      bool holds = true;
      for (const Setting setting : reason)
        if (taken_[setting / kBranches] != static_cast<int>(setting % kBranches)) {
          holds = false;
          break;
        }
      if (holds) return true;
    }
    return false;
  }

  // Whether there is a trap space (not yet excluded) with the prefix [0,
  // column) and `branch` at `column`, as far as it is known without a
  // solver call.
  enum class Known { Yes, No, Unknown };
  Known knownWithoutCall(std::size_t column, int branch) {
    if (witnessValid_ && witnessFits(column, branch)) return Known::Yes;
    if (isRuledOut(column, branch)) return Known::No;
    // The free branch of the minimal search comes after both fixed ones:
    // what is left under the prefix leaves the column free, which no trap
    // space does where propagation has fixed it.
    // Nor does a minimal one leave a node free whose function is its own
    // value: fixed either way, it would be a trap space again.
    if (!maximal_ && symbolOf(branch) == '*' &&
        (keepsItself(column) || propagator_.value(hitVariable(column, 0)) < 0 ||
         propagator_.value(hitVariable(column, 1)) < 0 || !freeColumnMayBeMinimal(column)))
      return Known::No;
    branchLiterals_.clear();
    assumptionsOf(column, branch, branchLiterals_);
    bool point = false;
    if (!propagates(column, branch, branchLiterals_, point)) return Known::No;
    return point ? Known::Yes : Known::Unknown;
  }

  // False when no minimal trap space has the prefix with `column` free, as
  // far as propagation shows: none is its own image there, or one subspace
  // alone is (propagation decides every column) and it holds a steady state,
  // which propagation reaches from the prefix and `column` fixed either way;
  // that steady state is itself a minimal trap space. Called after both
  // fixed branches of the column.
  bool freeColumnMayBeMinimal(std::size_t column) {
    const std::size_t mark = propagator_.mark();
    const bool consistent =
        propagator_.assign(hitVariable(column, 0)) && propagator_.assign(hitVariable(column, 1));
    const bool decided = consistent && hitAtomsDecided();
    if (decided) {
      only_.resize(2 * columns_);
      for (std::size_t c = 0; c < columns_; ++c)
        for (int value = 0; value < 2; ++value)
          only_[2 * c + value] = propagator_.value(hitVariable(c, value)) > 0;
    }
    propagator_.backtrack(mark);
    if (!consistent) return false;
    if (!decided) return true;
    for (int value = 0; value < 2; ++value) {
      bool inside = propagator_.assign(-hitVariable(column, 1 - value)) && hitAtomsDecided();
      for (std::size_t c = 0; inside && c < columns_; ++c) {
        const bool can0 = propagator_.value(hitVariable(c, 0)) > 0,
                   can1 = propagator_.value(hitVariable(c, 1)) > 0;
        if (can0 == can1 || !only_[2 * c + (can1 ? 1 : 0)]) inside = false;
      }
      propagator_.backtrack(mark);
      if (inside) return false;
    }
    return true;
  }

  bool keepsItself(std::size_t column) const {
    const model::ExprNode& function = model_.exprs[model_.functions[column]];
    return function.op == model::ExprOp::Var && function.first == column;
  }

  // Is there a trap space (not yet excluded) with the prefix [0, column) and
  // `branch` at `column`?
  bool tryBranch(std::size_t column, int branch) {
    const Known known = knownWithoutCall(column, branch);
    if (known != Known::Unknown) return known == Known::Yes;
    const std::vector<int> branchLiterals = branchLiterals_;
    assumed_.clear();
    for (std::size_t c = 0; c < column; ++c) assumptionsOf(c, taken_[c], assumed_);
    assumed_.insert(assumed_.end(), branchLiterals.begin(), branchLiterals.end());
    if (solve(assumed_)) return true;
    if (stopped_) return false;
    // Keep the columns of the prefix whose assumptions failed.
    std::vector<Setting> reason;
    std::vector<int> one;
    for (std::size_t c = 0; c < column; ++c) {
      one.clear();
      assumptionsOf(c, taken_[c], one);
      for (const int literal : one)
        if (solver_->failed(literal)) {
          reason.push_back(static_cast<Setting>(kBranches * c + taken_[c]));
          break;
        }
    }
    keepReason(column, branch, std::move(reason));
    return false;
  }

  void keepReason(std::size_t column, int branch, std::vector<Setting> reason) {
    std::vector<std::vector<Setting>>& kept = reasons_[kBranches * column + branch];
    if (kept.size() < kReasonsKept) {
      kept.push_back(std::move(reason));
    } else {
      std::size_t& slot = nextReason_[kBranches * column + branch];
      kept[slot] = std::move(reason);
      slot = (slot + 1) % kReasonsKept;
    }
  }

  // The branch's assumptions on the propagator, after the prefix's: false
  // when propagation alone rules them out. Where they conflict, the columns
  // of the prefix that the conflict follows from are kept as a reason, as
  // for a solver call. A single
  // assumption ruled out by no column of the prefix is ruled out by the
  // clauses themselves: its negation joins the top level of both the
  // propagator and the solver, so that what it forces costs no more
  // propagation (the columns of a ring are then decided by one conflict,
  // not one each).
  bool propagates(std::size_t column, int branch, const std::vector<int>& literals, bool& point) {
    // Already false under the prefix: no call, and none the next time.
    for (const int literal : literals)
      if (propagator_.value(literal) < 0) return false;
    const std::size_t mark = propagator_.mark();
    bool conflict = false;
    for (const int literal : literals)
      if (!propagator_.assign(literal)) {
        propagator_.conflictAssumptions(why_);
        conflict = true;
        break;
      }
    if (!conflict) point = isPointWitness(column, branch);
    propagator_.backtrack(mark);
    if (!conflict) return true;
    std::vector<Setting> reason;
    for (const int literal : why_) {
      const std::size_t c = static_cast<std::size_t>((std::abs(literal) - 1) / 2);
      if (c < column) reason.push_back(static_cast<Setting>(kBranches * c + taken_[c]));
    }
    std::sort(reason.begin(), reason.end());
    reason.erase(std::unique(reason.begin(), reason.end()), reason.end());
    if (reason.empty() && literals.size() == 1) {
      propagator_.backtrack(0);
      propagator_.assignAtTop(-literals[0]);
      solver_->clause({-literals[0]});
      for (std::size_t c = 0; c < column; ++c) {
        markAt_[c] = propagator_.mark();
        enter(c, taken_[c]);
      }
      markAt_[column] = propagator_.mark();
    } else {
      keepReason(column, branch, std::move(reason));
    }
    return false;
  }

  // Whether propagation has decided every hit atom. Without a conflict, the
  // clauses then have a model with those values: the auxiliary atoms are
  // decided too, from the functions' roots down, except those of a
  // conjunction whose premises all hold, which take its value.
  bool hitAtomsDecided() const {
    if (propagator_.mark() < 2 * columns_) return false;
    for (std::size_t c = 0; c < columns_; ++c)
      if (propagator_.value(hitVariable(c, 0)) == 0 || propagator_.value(hitVariable(c, 1)) == 0)
        return false;
    return true;
  }

  // Where propagation has decided every hit atom without a conflict, the
  // assignment is a model of the trap-space clauses; when it fixes every
  // column, it is a steady state after every space listed so far (it lies
  // below the branch being tried, which comes after them), so it meets none
  // of them (they are minimal, and a steady state in a minimal trap space is
  // that trap space): the clauses that exclude them hold too, and it is a
  // witness like a solver's model, found without a call. Only the minimal
  // search, whose clauses say what a self-image says, gets that far by
  // propagation.
  bool isPointWitness(std::size_t column, int branch) {
    if (maximal_ || !hitAtomsDecided()) return false;
    if (symbolOf(branch) == '*') return false;
    for (std::size_t c = 0; c < column; ++c)
      if (symbolOf(taken_[c]) == '*') return false;
    for (std::size_t c = 0; c < columns_; ++c)
      if ((propagator_.value(hitVariable(c, 0)) > 0) == (propagator_.value(hitVariable(c, 1)) > 0))
        return false;
    for (std::size_t c = 0; c < columns_; ++c)
      for (int value = 0; value < 2; ++value)
        witness_[2 * c + value] = propagator_.value(hitVariable(c, value)) > 0 ? 1 : 0;
    witnessValid_ = true;
    return true;
  }

  // Puts the branch taken at `column` on the propagator. A trap space has
  // it, so propagation finds no conflict.
  void enter(std::size_t column, int branch) {
    entered_.clear();
    assumptionsOf(column, branch, entered_);
    for (const int literal : entered_) {
      const bool consistent = propagator_.assign(literal);
      assert(consistent);
      (void)consistent;
    }
  }

  // From `depth`, whose prefix has no trap space left, up the columns whose
  // remaining branches are all known to have none without a call: Advanced
  // into the first branch known to have one (`depth` below it), Unknown at
  // the first branch that needs a call (`depth` the column below it, which
  // has none left), or Exhausted when no column has a branch left. After a
  // steady state is listed, the next one usually branches off a few
  // columns up, and propagation alone rules out the columns below it.
  enum class Climb { Advanced, Unknown, Exhausted };
  Climb climb(std::size_t& depth) {
    for (std::size_t column = depth; column-- > 0;) {
      propagator_.backtrack(markAt_[column]);
      while (next_[column] < kBranches) {
        const int branch = next_[column];
        const Known known = knownWithoutCall(column, branch);
        if (known == Known::Unknown) {
          depth = column + 1;
          return Climb::Unknown;
        }
        ++next_[column];
        if (known == Known::Yes) {
          taken_[column] = branch;
          enter(column, branch);
          depth = column + 1;
          next_[depth] = 0;
          markAt_[depth] = propagator_.mark();
          return Climb::Advanced;
        }
      }
    }
    return Climb::Exhausted;
  }

  // Finds the deepest column below `closed` whose prefix still has a trap
  // space left; `closed`'s own prefix has none. Whether a prefix has one is
  // monotone (a shorter prefix assumes less), and a prefix that has none
  // names, in its failed assumptions, a part that has none either: no
  // prefix that holds that part has one, so the search jumps straight above
  // the deepest column of that part. After a trap space is listed, the next
  // one is then usually a few calls away, however far up it branches off.
  bool deepestOpen(std::size_t closed, std::size_t& column) {
    if (closed == 0) return false;
    std::size_t probe = closed - 1;
    while (true) {
      if (prefixHasTrapSpace(probe)) {
        column = probe;
        return true;
      }
      if (stopped_) return false;
      // The deepest column whose assumption took part in the refutation.
      std::size_t deepest = 0;
      bool any = false;
      for (const int literal : assumed_)
        if (solver_->failed(literal)) {
          deepest = std::max(deepest, static_cast<std::size_t>((std::abs(literal) - 1) / 2));
          any = true;
        }
      if (!any) return false;  // no trap space is left at all
      probe = deepest;
    }
  }

  bool prefixHasTrapSpace(std::size_t column) {
    assumed_.clear();
    for (std::size_t c = 0; c < column; ++c) assumptionsOf(c, taken_[c], assumed_);
    return solve(assumed_);
  }

  // The solver with the trap-space clauses, copied to the propagator too.
  // A model known to have many minimal trap spaces goes to the depth-first
  // search at once, whose thousands of short calls do not repay CaDiCaL's
  // shrinking of learned clauses at its default level (a quarter of the
  // time on models of hundreds of nodes); the few hard calls of findFew
  // gain from it.
  void startSolver(bool depthFirstOnly) {
    solver_ = std::make_unique<sat::PrefixSolver>(options_.stop);
    // No lucky phases: before every call they try whole assignments, which
    // in a search of thousands of short calls costs more than it finds.
    solver_->set("lucky", 0);
    if (depthFirstOnly) {
      solver_->set("shrink", 2);
    } else {
      // findFew's calls are few and hard (each refutes every way to fix
      // more columns); on random networks CaDiCaL's stable mode alone,
      // without chronological backtracking or vivification, takes a quarter
      // off them.
      solver_->set("stabilizeonly", 1);
      solver_->set("chrono", 0);
      solver_->set("vivify", 0);
    }
    solver_->copyClausesTo(&propagator_);
    encoded_ = addClauses(!maximal_ && depthFirstOnly ? &propagator_ : nullptr);
    for (std::size_t column = 0; column < columns_; ++column)
      for (int value = 0; value < 2; ++value) {
        solver_->freeze(hitVariable(column, value));
        // Small witnesses suit the minimal ones, large ones the maximal.
        solver_->phase(maximal_ ? hitVariable(column, value) : -hitVariable(column, value));
      }
    if (maximal_) {
      // Not the whole space: some node takes one value only.
      for (std::size_t column = 0; column < columns_; ++column)
        for (int value = 0; value < 2; ++value) solver_->add(-hitVariable(column, value));
      solver_->add(0);
    }
    // The clauses that exclude what is listed go to the solver alone.
    solver_->copyClausesTo(nullptr);
  }

  // The trap-space clauses into the solver: those of Options::encoding
  // without the held nodes' own clauses (the ones with a positive hit atom
  // of the node and no other positive literal) and with their constants,
  // or clauses written now. With `selfImage` (see addTrapSpaceClauses),
  // whose converse clauses the encoding does not hold, they are written
  // now. False when stopped.
  bool addClauses(sat::Propagator* selfImage) {
    std::vector<int> written;
    const std::vector<int>* clauses = &written;
    std::vector<signed char> held(columns_, -1);  // by node: the value it is held at, or -1
    if (selfImage == nullptr && options_.encoding != nullptr && heldNodes(*options_.encoding, held)) {
      clauses = &options_.encoding->clauses;
    } else {
      held.assign(columns_, -1);
      if (!addTrapSpaceClauses(written, model_, selfImage, options_.stop)) return false;
    }
    const int lastHit = hitVariable(columns_, 0) - 1;
    for (std::size_t begin = 0; begin < clauses->size();) {
      std::size_t end = begin;
      int positive = 0, positives = 0;
      for (; (*clauses)[end] != 0; ++end)
        if ((*clauses)[end] > 0) {
          positive = (*clauses)[end];
          ++positives;
        }
      const bool heldOwn =
          positives == 1 && positive <= lastHit && held[static_cast<std::size_t>((positive - 1) / 2)] >= 0;
      if (!heldOwn)
        for (std::size_t k = begin; k <= end; ++k) solver_->add((*clauses)[k]);
      begin = end + 1;
    }
    for (std::size_t node = 0; node < columns_; ++node)
      if (held[node] >= 0) solver_->clause({hitVariable(node, held[node])});
    return true;
  }

  // The nodes of model_ whose function is a constant where it was not so in
  // `encoding`; false when model_ differs from it otherwise.
  bool heldNodes(const Encoding& encoding, std::vector<signed char>& held) const {
    if (encoding.functions.size() != columns_) return false;
    for (std::size_t node = 0; node < columns_; ++node) {
      if (model_.functions[node] == encoding.functions[node]) continue;
      const model::ExprOp op = model_.exprs[model_.functions[node]].op;
      if (op != model::ExprOp::True && op != model::ExprOp::False) return false;
      held[node] = op == model::ExprOp::True ? 1 : 0;
    }
    return true;
  }

  // Every minimal trap space into `few`, unordered, when there are at most
  // kFewMinimal: true then. False when there are more or the listing was
  // stopped; the clauses added here are then switched off.
  bool findFew(std::vector<Subspace>& few) {
    const int on = solver_->variables() + 1;  // the literal that the clauses here stand behind
    solver_->freeze(on);
    const auto finish = [&](bool all) {
      if (!all) solver_->clause({-on});
      return all;
    };
    std::vector<int> assumptions;
    while (true) {
      if (runtime::stopRequested(options_.stop) || !solve({on})) return finish(!stopped_);
      // Shrink the witness: a trap space with its fixed columns and one
      // more, while there is one.
      while (true) {
        const int smaller = solver_->variables() + 1;
        assumptions.assign({on, smaller});
        solver_->add(-smaller);
        for (std::size_t column = 0; column < columns_; ++column) {
          const bool can0 = witness_[2 * column] != 0, can1 = witness_[2 * column + 1] != 0;
          if (can0 && can1) {
            solver_->add(-hitVariable(column, 0));
            solver_->add(-hitVariable(column, 1));
          } else {
            assumptions.push_back(-hitVariable(column, can0 ? 1 : 0));
          }
        }
        solver_->add(0);
        kept_ = witness_;
        const bool found = solve(assumptions);
        solver_->clause({-smaller});
        if (stopped_) return finish(false);
        if (!found) break;
      }
      // kept_ is minimal: exclude every trap space that meets it.
      Subspace space(columns_, model::kFree);
      solver_->add(-on);
      for (std::size_t column = 0; column < columns_; ++column) {
        const bool can0 = kept_[2 * column] != 0, can1 = kept_[2 * column + 1] != 0;
        if (can0 == can1) continue;
        space[column] = can1 ? 1 : 0;
        solver_->add(-hitVariable(column, can1 ? 1 : 0));
      }
      solver_->add(0);
      few.push_back(std::move(space));
      if (few.size() > kFewMinimal) return finish(false);
    }
  }

  // Solves under `assumptions`; on success the model becomes the witness.
  bool solve(const std::vector<int>& assumptions) {
    for (const int literal : assumptions) solver_->assume(literal);
    const int answer = solver_->solve();
    if (answer == sat::kStopped) {
      stopped_ = true;
      return false;
    }
    if (answer != sat::kSatisfiable) return false;
    for (std::size_t column = 0; column < columns_; ++column)
      for (int value = 0; value < 2; ++value)
        witness_[2 * column + value] = solver_->holds(hitVariable(column, value)) ? 1 : 0;
    witnessValid_ = true;
    return true;
  }

  // The clause that excludes the trap spaces that meet the one just listed
  // (minimal) or lie inside it (maximal).
  void exclude() {
    for (std::size_t column = 0; column < columns_; ++column) {
      const char symbol = symbolOf(taken_[column]);
      if (maximal_) {
        if (symbol != '*') solver_->add(hitVariable(column, symbol == '0' ? 1 : 0));
      } else if (symbol != '*') {
        solver_->add(-hitVariable(column, symbol == '0' ? 0 : 1));
      }
    }
    solver_->add(0);
    witnessValid_ = false;
  }

  const model::BooleanModel& model_;
  const Options& options_;
  const bool maximal_;
  const std::size_t columns_;
  std::unique_ptr<sat::PrefixSolver> solver_;
  bool encoded_ = false;
  bool stopped_ = false;
  std::vector<int> taken_;     // column -> the branch of the current prefix
  std::vector<int> next_;      // column -> the next branch to try
  std::vector<char> witness_;  // hit atoms of the last model found
  std::vector<char> kept_;     // findFew: the smallest witness so far
  std::vector<char> only_;     // freeColumnMayBeMinimal: the one subspace with its column free
  bool witnessValid_ = false;  // no clause was added since, so it is still a trap space left
  std::vector<int> assumed_;
  // Per column and branch: sets of prefix settings under which it has no
  // trap space; older ones make way for new ones.
  std::vector<std::vector<std::vector<Setting>>> reasons_;
  std::vector<std::size_t> nextReason_;
  // The clauses again, propagated along the prefix, and per column the mark
  // before its branch.
  sat::Propagator propagator_;
  std::vector<std::size_t> markAt_;
  const bool many_;  // minimal ones, more than kFewMinimal for certain
  std::vector<int> entered_;
  std::vector<int> why_;
  std::vector<int> branchLiterals_;
};

}  // namespace

std::uint64_t minimalTrapSpacesAtLeast(const model::BooleanModel& model) {
  std::size_t keeping = 0;
  for (std::size_t node = 0; node < model.nodeCount(); ++node) {
    const model::ExprNode& function = model.exprs[model.functions[node]];
    if (function.op == model::ExprOp::Var && function.first == node) ++keeping;
  }
  return keeping >= 64 ? UINT64_MAX : std::uint64_t{1} << keeping;
}

bool encodeOnce(const model::BooleanModel& model, Encoding& encoding, const std::atomic<bool>* stop) {
  encoding.functions = model.functions;
  encoding.clauses.clear();
  if (addTrapSpaceClauses(encoding.clauses, model, nullptr, stop)) return true;
  encoding.functions.clear();
  return false;
}

Result listTrapSpaces(const model::BooleanModel& model, const Options& options,
                      const std::function<bool(const Subspace&)>& sink) {
  Search search(model, options);
  return search.run(sink);
}

}  // namespace trapspaces
