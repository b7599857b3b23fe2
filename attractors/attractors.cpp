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
// Sync: s's trajectory is followed explicitly to its cycle (Brent's method,
// no memory of the path), and the states that reach the cycle come from
// BDD composition with the functions, backwards.
#include "attractors/attractors.h"

#include <algorithm>
#include <new>
#include <utility>

#include "attractors/state_sets.h"
#include "fixpoints/cut_bdds.h"

namespace attractors {

using model::ExprNode;
using model::ExprOp;

namespace {

struct Stop {};  // the search stops: a limit was reached

class Search {
 public:
  Search(const model::BooleanModel& model, const Settings& settings, Result& result)
      : nodes_(model.nodeCount()),
        settings_(settings),
        result_(result),
        explicit_(model),
        functions_(functionBdds(model)) {}

  void run() {
    Subspace space(nodes_, -1);
    percolate(space);
    solve(space);
  }

 private:
  // Fixes every free node whose function is a constant on `space`, until
  // none is left: in every attractor such a node has that value.
  void percolate(Subspace& space) const {
    bdd cube = cubeOf(space);
    for (bool changed = true; changed;) {
      changed = false;
      for (std::size_t node = 0; node < nodes_; ++node) {
        if (space[node] >= 0) continue;
        const bdd on = bdd_restrict(functions_[node], cube);
        if (on != bddtrue && on != bddfalse) continue;
        space[node] = on == bddtrue ? 1 : 0;
        cube &= on == bddtrue ? bdd_ithvar(static_cast<int>(node)) : bdd_nithvar(static_cast<int>(node));
        changed = true;
      }
    }
  }

  // The attractors in the trap space `space` (percolated): a free node whose
  // function is its own value on `space` splits it in two; a space without
  // such a node is a leaf.
  void solve(const Subspace& space) {
    const bdd cube = cubeOf(space);
    for (std::size_t node = 0; node < nodes_; ++node) {
      if (space[node] >= 0) continue;
      if (bdd_restrict(functions_[node], cube) != bdd_ithvar(static_cast<int>(node))) continue;
      for (const int value : {0, 1}) {
        Subspace part = space;
        part[node] = static_cast<signed char>(value);
        percolate(part);
        solve(part);
      }
      return;
    }
    if (settings_.update == Update::Async)
      solveAsync(space, cube);
    else
      solveSync(space, cube);
  }

  void solveAsync(const Subspace& space, const bdd& cube) {
    std::vector<int> free;
    std::vector<bdd> canFlip;  // per free node: the states where it disagrees with its function
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space[node] < 0) {
        const int var = static_cast<int>(node);
        free.push_back(var);
        canFlip.push_back(bdd_apply(bdd_ithvar(var), bdd_restrict(functions_[node], cube), bddop_xor));
      }
    // The states that one flip of the free node at `k` leads from, or to.
    const auto flipped = [&](const bdd& set, std::size_t k) {
      const int var = free[k];
      return bdd_ite(bdd_ithvar(var), bdd_restrict(set, bdd_nithvar(var)),
                     bdd_restrict(set, bdd_ithvar(var)));
    };
    const auto forward = [&](bdd reached) {
      for (bdd before = bddfalse; before != reached;) {
        before = reached;
        for (std::size_t k = 0; k < free.size(); ++k) reached |= flipped(reached & canFlip[k], k);
      }
      return reached;
    };
    const auto backward = [&](bdd reached, const bdd& within) {
      for (bdd before = bddfalse; before != reached;) {
        before = reached;
        for (std::size_t k = 0; k < free.size(); ++k) reached |= canFlip[k] & flipped(reached, k) & within;
      }
      return reached;
    };

    bdd candidates = cube;
    while (candidates != bddfalse) {
      bdd start = stateCube(smallestState(candidates, nodes_));
      bdd reached;
      for (;;) {
        reached = forward(start);
        const bdd back = backward(start, reached);
        candidates &= !back;
        const bdd beyond = reached & !back;
        if (beyond == bddfalse) break;
        start = stateCube(smallestState(beyond, nodes_));
      }
      record(reached, {});
      candidates &= !backward(reached, cube);
    }
  }

  void solveSync(const Subspace& space, const bdd& cube) {
    bddPair* pair = bdd_newpair();
    struct PairOwner {
      bddPair* pair;
      ~PairOwner() { bdd_freepair(pair); }
    } owner{pair};
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space[node] < 0) bdd_setbddpair(pair, static_cast<int>(node), bdd_restrict(functions_[node], cube));
    // The states whose successor lies in `set`.
    const auto before = [&](const bdd& set) { return bdd_veccompose(set, pair) & cube; };

    bdd candidates = cube;
    State next;
    while (candidates != bddfalse) {
      // Brent's cycle finding: `hare` runs ahead in rounds of doubling
      // length, `tortoise` waits at the start of each round.
      State tortoise = smallestState(candidates, nodes_);
      State hare;
      explicit_.image(tortoise, hare);
      std::uint64_t power = 1, length = 1, steps = 1;
      while (tortoise != hare) {
        if (power == length) {
          tortoise = hare;
          power *= 2;
          length = 0;
        }
        explicit_.image(hare, next);
        hare.swap(next);
        ++length;
        if (++steps > settings_.maxSteps) stopAtResource("a trajectory longer than the step limit");
      }
      if (length > settings_.maxCycle) stopAtResource("a cycle longer than the cycle limit");
      // The cycle from its smallest state.
      std::vector<State> cycle;
      cycle.reserve(length);
      for (std::uint64_t k = 0; k < length; ++k) {
        cycle.push_back(hare);
        explicit_.image(hare, next);
        hare.swap(next);
      }
      std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
      bdd states = bddfalse;
      for (const State& state : cycle) states |= stateCube(state);
      bdd basin = states;
      for (bdd frontier = states; frontier != bddfalse;) {
        frontier = before(frontier) & !basin;
        basin |= frontier;
      }
      candidates &= !basin;
      record(states, std::move(cycle));
    }
  }

  // Adds the attractor whose states are `states`; `cycle`, under Sync, is
  // their visiting order.
  void record(const bdd& states, std::vector<State> cycle) {
    Attractor attractor;
    const StateCount count = countStates(states, nodes_);
    attractor.size = count.decimal;
    attractor.count = count.saturated;
    attractor.subspace = enclosingSubspace(states, nodes_);
    attractor.smallest = smallestState(states, nodes_);
    if (attractor.count <= settings_.maxStates) {
      if (settings_.update == Update::Sync)
        attractor.states = std::move(cycle);
      else
        forEachState(states, nodes_, [&](const State& state) { attractor.states.push_back(state); });
    }
    result_.attractors.push_back(std::move(attractor));
    if (settings_.limit != 0 && result_.attractors.size() >= settings_.limit) {
      result_.outcome = Outcome::Limit;
      throw Stop();
    }
  }

  [[noreturn]] void stopAtResource(const char* what) {
    result_.outcome = Outcome::ResourceLimit;
    result_.limitReached = what;
    throw Stop();
  }

  std::size_t nodes_;
  const Settings& settings_;
  Result& result_;
  simulation::Functions explicit_;
  std::vector<bdd> functions_;
};

}  // namespace

Result findAttractors(const model::BooleanModel& model, const Settings& settings) {
  Result result;
  {
    fixpoints::BddPackage package(static_cast<int>(model.nodeCount()), settings.nodeLimit, false);
    try {
      Search search(model, settings, result);
      search.run();
    } catch (const Stop&) {
    } catch (const fixpoints::BddLimit&) {
      result.outcome = Outcome::ResourceLimit;
      result.limitReached = "the BDD node limit";
    }
  }
  std::sort(result.attractors.begin(), result.attractors.end(),
            [](const Attractor& a, const Attractor& b) { return a.smallest < b.smallest; });
  return result;
}

}  // namespace attractors
