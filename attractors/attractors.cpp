// The search: percolation and held nodes split the state space into leaf
// trap spaces (attractors.h); in each leaf a candidate set, at first the
// whole leaf, shrinks until it is empty, each round taking away one
// attractor together with every state that reaches it, so that each
// attractor is found once and the empty set proves that none is left.
//
// Async, from a candidate s: F, the states reachable from s, holds an
// attractor; if F lies within B, the states of F that reach s back, F is a
// terminal component and the attractor; otherwise no state of B lies in an
// attractor and the search goes on from a state of F outside B.
// Sync is searched the same way in synchronous.cpp.
//
// With a limit the walk skips a space whose smallest state comes after the
// last of the first `limit` found, so the first of the listing's order are
// found whatever order the walk meets them in. Under Async with a limit
// the first minimal trap spaces are searched one by one before the tree
// (findAttractors), and under Async each leaf's attractors learn which
// minimal trap space holds them from their closures (classifyLeaf).
#include "attractors/attractors.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <numeric>
#include <set>
#include <string>
#include <utility>

#include "attractors/listing.h"
#include "attractors/saturation.h"
#include "attractors/space_walk.h"
#include "attractors/state_sets.h"
#include "attractors/succession.h"
#include "attractors/synchronous.h"
#include "bdds/functions.h"
#include "bdds/session.h"
#include "simulation/simulate.h"
#include "trapspaces/trapspaces.h"

namespace attractors {

using model::ExprNode;
using model::ExprOp;

namespace {

class Search : SpaceWalk {
 public:
  Search(const model::BooleanModel& model, const Settings& settings, Result& result)
      : SpaceWalk(model), settings_(settings), result_(result), explicit_(model), limit_(settings.limit) {}

  // Every attractor, each knowing its minimal trap space.
  void run() {
    classify_ = true;
    solve(0, 0);
  }

  // The attractors in the minimal trap space `trap`: its nodes fixed and
  // percolated (which fixes nothing more, as it is minimal), then searched
  // like a leaf. Each gets `trap` as its trap space.
  void solveWithin(const trapspaces::Subspace& trap) {
    const std::size_t mark = trail_.size(), first = result_.attractors.size();
    // Those of this space that come after the limit's worth may be dropped;
    // the ones of the spaces before come first whatever their states.
    firstOutside_ = first;
    std::vector<std::size_t> queue;
    for (std::size_t node = 0; node < nodes_; ++node)
      if (trap[node] != model::kFree && space_.fixed[node] < 0) assign(node, trap[node] == 1, queue);
    percolate(std::move(queue));
    classify_ = false;
    solve(0, mark);
    undo(mark);
    for (std::size_t k = first; k < result_.attractors.size(); ++k) result_.attractors[k].trapSpace = trap;
  }

  // The first `limit` attractors outside the minimal trap spaces `traps`,
  // which are all of them and whose attractors are found: the whole tree
  // again, where an attractor inside one of `traps` is passed over.
  void solveOutside(const std::vector<trapspaces::Subspace>& traps, std::uint64_t limit) {
    known_ = &traps;
    limit_ = limit;
    classify_ = false;
    best_.clear();
    firstOutside_ = result_.attractors.size();
    solve(0, 0);
  }

 private:
  // The free node that splits the current space (percolated) in two: the
  // first whose function is its own value, or nodes_ when there is none and
  // the space is a leaf. No free node below `from` holds itself, except
  // among those that the trail changed from `mark` on (the step that led
  // here), so the walk down one path scans each node about once.
  std::size_t splitNode(std::size_t from, std::size_t mark) const {
    std::size_t split = nodes_;
    for (std::size_t k = mark; k < trail_.size(); ++k)
      if (!trail_[k].fixed && trail_[k].node < split && holdsItself(trail_[k].node)) split = trail_[k].node;
    for (std::size_t node = from; node < split; ++node)
      if (holdsItself(node)) return node;
    return split;
  }

  // The tree of trap spaces, depth first, value 0 before 1 at each split,
  // with a path of its own rather than recursion: a path may be as deep as
  // the model has nodes.
  void solve(std::size_t from, std::size_t mark) {
    struct Split {
      std::size_t node;
      std::size_t mark;  // the trail's length above the split
      int tried;         // how many of its two values were entered
    };
    std::vector<Split> path;
    for (;;) {
      runtime::pollStop(settings_.stop);
      const std::size_t split = splitNode(from, mark);
      if (split < nodes_) {
        path.push_back({split, trail_.size(), 0});
      } else {
        const bdd cube = cubeOf(space_.fixed);
        const std::size_t first = result_.attractors.size();
        solveAsync(space_, cube);
        if (classify_) classifyLeaf(first);
        ++result_.progress.leaves;
        result_.progress.openBranches = 0;
        for (const Split& open : path) result_.progress.openBranches += open.tried == 2 ? 0 : 1;
        result_.progress.attractors = result_.attractors.size();
        if (settings_.progress) settings_.progress(result_.progress);
      }
      // On to the next value of the deepest split that has one left, unless
      // its space lies beyond the limit.
      bool entered = false;
      while (!entered && !path.empty()) {
        Split& top = path.back();
        undo(top.mark);
        if (top.tried == 2) {
          path.pop_back();
          continue;
        }
        const bool value = top.tried++ == 1;
        std::vector<std::size_t> queue;
        assign(top.node, value, queue);
        percolate(std::move(queue));
        entered = !beyondLimit();
        from = top.node + 1;
        mark = top.mark;
      }
      if (!entered) return;
    }
  }

  // With --limit: whether the limit's worth of attractors is found and
  // every state of the current space is larger than the last of them, so
  // that no attractor in it is among the first. The space's smallest state
  // takes 0 for every free node.
  bool beyondLimit() const {
    if (!full()) return false;
    const State& last = *best_.rbegin();
    for (std::size_t node = 0; node < nodes_; ++node) {
      const char value = space_.fixed[node] > 0 ? 1 : 0;
      if (value != last[node]) return value > last[node];
    }
    return false;
  }

  // The same for the states of `remaining` within the current leaf, which
  // hold every attractor of the leaf not found yet.
  bool beyondLimit(const bdd& remaining, const bdd& cube) const {
    if (!full()) return false;
    const bdd states = remaining & cube;
    return states == bddfalse || *best_.rbegin() < smallestState(states, nodes_);
  }

  bool full() const { return limit_ != 0 && best_.size() == limit_; }

  // Tells each attractor of the leaf just searched (from `first` on)
  // whether a minimal trap space holds it, and which. The smallest trap
  // space that holds an attractor is its closure: its enclosing subspace,
  // freed node by node where a function is not constantly the value. The
  // leaf is a trap space and holds every trap space inside it, each of which
  // holds an attractor of the leaf; so a closure is minimal exactly when no
  // attractor of the leaf with a different closure lies in it (and a leaf
  // of one attractor needs no comparison).
  void classifyLeaf(std::size_t first) {
    std::vector<Subspace> closures;
    for (std::size_t k = first; k < result_.attractors.size(); ++k)
      closures.push_back(closureOf(result_.attractors[k].subspace));
    for (std::size_t k = 0; k < closures.size(); ++k) {
      bool minimal = true;
      for (std::size_t j = 0; j < closures.size() && minimal; ++j)
        minimal = j == k || closures[j] == closures[k] ||
                  !contains(closures[k], result_.attractors[first + j].smallest);
      Attractor& attractor = result_.attractors[first + k];
      attractor.outsideMinimalTrapSpaces = !minimal;
      if (!minimal) continue;
      attractor.trapSpace = closures[k];
    }
  }

  static bool contains(const Subspace& space, const State& state) {
    for (std::size_t node = 0; node < space.size(); ++node)
      if (space[node] >= 0 && space[node] != state[node]) return false;
    return true;
  }

  // The smallest trap space that holds `space`, within the current leaf.
  Subspace closureOf(Subspace space) const {
    std::vector<std::size_t> work;
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space[node] >= 0 && space_.fixed[node] < 0) work.push_back(node);
    while (!work.empty()) {
      const std::size_t node = work.back();
      work.pop_back();
      if (space[node] < 0 || constantOn(node, space)) continue;
      space[node] = model::kFree;
      for (const std::size_t reader : readers_[node])
        if (space[reader] >= 0 && space_.fixed[reader] < 0) work.push_back(reader);
    }
    return space;
  }

  // Whether the leaf's function of `node` is its value in `space` all over
  // `space`: the function with the nodes it reads that `space` fixes put in.
  bool constantOn(std::size_t node, const Subspace& space) const {
    bdd cube = bddtrue;
    for (std::size_t k = supports_[node].size(); k-- > 0;) {
      const std::size_t read = supports_[node][k];
      if (space_.fixed[read] >= 0 || space[read] < 0) continue;
      const int var = static_cast<int>(read);
      cube &= space[read] ? bdd_ithvar(var) : bdd_nithvar(var);
    }
    return bdd_restrict(space_.functions[node], cube) == (space[node] ? bddtrue : bddfalse);
  }

  // A state that a random asynchronous walk of a few steps per node leads to
  // from `start`: most often one of an attractor, from which the symbolic
  // forward search is short.
  State walk(const State& start) const {
    simulation::RunSettings settings;
    settings.update = Update::Async;
    settings.steps = 16 * nodes_ + 64;
    settings.start = start;
    State end = start;
    simulation::simulate(
        explicit_, settings,
        [&](std::uint64_t, std::uint64_t, const State& state, const std::vector<std::uint32_t>&) {
          end = state;
          return true;
        });
    return end;
  }

  // The cube of `state`'s values of the nodes `free` (in increasing order).
  static bdd freeCube(const State& state, const std::vector<int>& free) {
    bdd cube = bddtrue;
    for (std::size_t k = free.size(); k-- > 0;) {
      const int var = free[k];
      cube &= state[static_cast<std::size_t>(var)] ? bdd_ithvar(var) : bdd_nithvar(var);
    }
    return cube;
  }

  bool steady(const State& state) const {
    for (std::size_t node = 0; node < nodes_; ++node)
      if (explicit_.value(node, state) != (state[node] != 0)) return false;
    return true;
  }

  void solveAsync(const Space& space, const bdd& cube) {
    std::vector<int> free;
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space.fixed[node] < 0) free.push_back(static_cast<int>(node));
    const Saturation saturation(free, space.functions, settings_.stop);
    const auto forward = [&](const bdd& from) { return saturation.forward(from); };
    const auto backward = [&](const bdd& from, const bdd& within) {
      return saturation.backward(from, within);
    };

    // The candidates are the states of the leaf that reach no attractor
    // found so far: `basin` is every state that reaches one.
    // The sets of a leaf leave its fixed nodes out (they hold the leaf's
    // values), so that no operation walks through them; `cube` puts them
    // back for the states handed out.
    bdd basin = bddfalse;
    bdd candidates = bddtrue;
    while (candidates != bddfalse) {
      State from = walk(smallestState(candidates & cube, nodes_));
      bdd reached;
      bool single = false;
      for (;;) {
        runtime::pollStop(settings_.stop);
        const bdd start = freeCube(from, free);
        // A steady state needs no search.
        if (steady(from)) {
          reached = start;
          single = true;
          break;
        }
        reached = forward(start);
        const bdd back = backward(start, reached);
        candidates &= !back;
        const bdd beyond = reached & !back;
        if (beyond == bddfalse) break;
        from = walk(smallestState(beyond & cube, nodes_));
      }
      // New: the first candidate reaches it, and no candidate reaches an
      // attractor found before.
      if (single)
        record(std::vector<State>{from});
      else
        record(reached & cube);
      basin = backward(basin | reached, bddtrue);
      candidates &= !basin;
      if (beyondLimit(candidates, cube)) return;
    }
  }

  // Adds the attractor whose states are the set `states` (Async).
  void record(const bdd& states) { add(attractorOfSet(states, nodes_, settings_.maxStates)); }

  // Adds the attractor whose states are `cycle`, in their visiting order
  // from the smallest (a steady state under Async is a cycle of one).
  void record(std::vector<State> cycle) {
    Attractor attractor;
    attractor.count = cycle.size();
    attractor.size = std::to_string(cycle.size());
    attractor.subspace.assign(cycle.front().begin(), cycle.front().end());
    for (const State& state : cycle)
      for (std::size_t node = 0; node < nodes_; ++node)
        if (attractor.subspace[node] != state[node]) attractor.subspace[node] = model::kFree;
    attractor.smallest = cycle.front();
    if (attractor.count <= settings_.maxStates) attractor.states = std::move(cycle);
    add(std::move(attractor));
  }

  // With --limit the search goes on until no attractor it has not found
  // can come before the last of the first `limit` found (the smallest
  // states decide the order); those later than that are dropped as they
  // pile up, and findAttractors keeps the first `limit`.
  void add(Attractor attractor) {
    if (known_ != nullptr) {
      for (const trapspaces::Subspace& trap : *known_) {
        bool inside = true;
        for (std::size_t node = 0; node < nodes_ && inside; ++node)
          inside = trap[node] == model::kFree || trap[node] == attractor.smallest[node];
        if (inside) return;  // found in its trap space already
      }
      attractor.outsideMinimalTrapSpaces = true;
    }
    if (limit_ == 0) {
      result_.attractors.push_back(std::move(attractor));
      return;
    }
    if (full() && *best_.rbegin() < attractor.smallest) return;
    best_.insert(attractor.smallest);
    if (best_.size() > limit_) best_.erase(std::prev(best_.end()));
    result_.attractors.push_back(std::move(attractor));
    if (result_.attractors.size() - firstOutside_ >= 2 * limit_ + 64) {
      const State& last = *best_.rbegin();
      const auto begin = result_.attractors.begin() + static_cast<std::ptrdiff_t>(firstOutside_);
      result_.attractors.erase(std::remove_if(begin, result_.attractors.end(),
                                              [&](const Attractor& found) { return last < found.smallest; }),
                               result_.attractors.end());
    }
  }

  const Settings& settings_;
  Result& result_;
  simulation::Functions explicit_;
  std::multiset<State> best_;     // with a limit: the first smallest states found
  std::uint64_t limit_;           // the attractors wanted from this search; 0: all
  std::size_t firstOutside_ = 0;  // from here on the result may drop those past the limit
  const std::vector<trapspaces::Subspace>* known_ = nullptr;  // trap spaces already searched
  bool classify_ = false;                                     // tell each leaf's attractors where they lie
};

// The attractor of a minimal trap space that is a single state: that
// state, which is steady.
Attractor steadyState(const trapspaces::Subspace& trap) {
  Attractor attractor;
  for (const signed char value : trap) {
    attractor.smallest.push_back(static_cast<char>(value));
    attractor.subspace.push_back(value);
  }
  attractor.states.push_back(attractor.smallest);
  attractor.size = "1";
  attractor.count = 1;
  attractor.trapSpace = trap;
  return attractor;
}

}  // namespace

void saturateWithin(const model::BooleanModel& model, const Settings& settings, const Subspace& trap,
                    Result& result) {
  const bdds::Session session(searchSession(model.nodeCount(), settings));
  Search search(model, settings, result);
  search.solveWithin(trap);
}

void saturateOutside(const model::BooleanModel& model, const Settings& settings,
                     const std::vector<Subspace>& traps, Result& result, std::uint64_t work) {
  bdds::SessionOptions options = searchSession(model.nodeCount(), settings);
  options.workLimit = work;
  const bdds::Session session(options);
  Search search(model, settings, result);
  search.solveOutside(traps, 0);
}

Result findAttractors(const model::BooleanModel& model, const Settings& settings) {
  if (settings.update == Update::Sync) return findSyncAttractors(model, settings);
  Result result;
  const bool async = settings.update == Update::Async;
  // Async: trap spaces first (attractors/succession.cpp), every row handed
  // out as soon as its place is final.
  if (async && !settings.saturationOnly) {
    std::size_t handed = 0;
    const auto hand = [&](std::size_t) {
      if (!settings.proven) return;
      for (; handed < result.attractors.size() && (settings.limit == 0 || handed < settings.limit); ++handed)
        settings.proven(result.attractors[handed]);
    };
    runGuarded(result, model.nodeCount(), [&] { searchByTrapSpaces(model, settings, result, hand); });
    finishListing(result, true, settings.limit);
    return result;
  }
  std::vector<trapspaces::Subspace> traps;
  std::size_t next = 0;    // the first of `traps` not searched yet
  std::size_t handed = 0;  // the attractors handed to settings.proven
  // The attractors of the trap spaces searched so far are final: those of
  // the last one in the order of their smallest states, within the limit.
  const auto hand = [&](std::size_t first) {
    std::sort(result.attractors.begin() + static_cast<std::ptrdiff_t>(first), result.attractors.end(),
              [](const Attractor& a, const Attractor& b) { return a.smallest < b.smallest; });
    if (!settings.proven) return;
    for (; handed < result.attractors.size() && handed < settings.limit; ++handed)
      settings.proven(result.attractors[handed]);
  };
  // A minimal trap space of a single state holds that steady state, and
  // needs no BDD (a model's functions may outgrow the node limit).
  const auto steady = [&](const trapspaces::Subspace& trap) {
    if (std::find(trap.begin(), trap.end(), model::kFree) != trap.end()) return false;
    result.attractors.push_back(steadyState(trap));
    if (settings.maxStates == 0) result.attractors.back().states.clear();
    hand(result.attractors.size() - 1);
    return true;
  };
  // Async with a limit: the first `limit` minimal trap spaces, each holding
  // an attractor at least, listed before the BDD session starts (the
  // listing takes the package too); the steady states among the first go
  // out as they are listed.
  const bool trapsFirst = async && settings.limit != 0;
  if (trapsFirst) {
    trapspaces::Options options;
    options.limit = settings.limit;
    options.stop = settings.stop;
    const trapspaces::Result listed =
        trapspaces::listTrapSpaces(model, options, [&](const trapspaces::Subspace& space) {
          traps.push_back(space);
          result.progress.trapSpaces = traps.size();
          if (next + 1 == traps.size() && steady(space)) result.progress.trapSpacesSearched = ++next;
          return true;
        });
    if (listed.outcome == Outcome::Stopped) {
      result.outcome = Outcome::Stopped;
      return result;
    }
  }
  const std::size_t nodes = model.nodeCount();
  runGuarded(result, nodes, [&] {
    if (trapsFirst && result.attractors.size() >= settings.limit) return;
    // The search, and every BDD it holds, ends before the session.
    const bdds::Session session(
        searchSession(nodes, settings));  // waits for the package, which is one per process
    Search search(model, settings, result);
    if (trapsFirst) {
      // Only when the minimal trap spaces hold fewer than the limit does
      // the rest of the space count.
      for (; next < traps.size() && result.attractors.size() < settings.limit; ++next) {
        if (!steady(traps[next])) {
          const std::size_t first = result.attractors.size();
          search.solveWithin(traps[next]);
          hand(first);
        }
        result.progress.trapSpacesSearched = next + 1;
      }
      if (result.attractors.size() < settings.limit)
        search.solveOutside(traps, settings.limit - result.attractors.size());
    } else {
      search.run();
    }
  });
  finishListing(result, async, settings.limit);
  return result;
}

}  // namespace attractors
