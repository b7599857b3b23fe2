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
#include <numeric>
#include <set>
#include <string>
#include <utility>

#include "attractors/state_sets.h"
#include "bdds/functions.h"
#include "bdds/session.h"
#include "simulation/simulate.h"
#include "trapspaces/trapspaces.h"

namespace attractors {

using model::ExprNode;
using model::ExprOp;

namespace {

struct Stop {};  // the search stops: a limit was reached

// Explicit steps of a synchronous trajectory between two looks at the stop flag.
constexpr std::uint64_t kStepsBetweenPolls = 1 << 12;

// A trap space on the way down the tree: the fixed nodes, and every node's
// function with them put in (for the free nodes).
struct Space {
  Subspace fixed;
  std::vector<bdd> functions;
};

class Search {
 public:
  Search(const model::BooleanModel& model, const Settings& settings, Result& result)
      : nodes_(model.nodeCount()), settings_(settings), result_(result), explicit_(model), readers_(nodes_) {
    std::vector<std::uint32_t> order(nodes_);
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    Space space{Subspace(nodes_, -1), bdds::functionBdds(model, order)};
    for (std::size_t node = 0; node < nodes_; ++node)
      for (const int read : bdds::supportOf(space.functions[node]))
        readers_[static_cast<std::size_t>(read)].push_back(node);
    std::vector<std::size_t> constant;
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space.functions[node] == bddtrue || space.functions[node] == bddfalse) constant.push_back(node);
    percolate(space, constant);
    root_ = std::move(space);
  }

  void run() { solve(root_); }

 private:
  // Fixes the nodes of `queue`, whose functions are constants on `space`,
  // and then every node whose function becomes a constant in turn: in every
  // attractor such a node has that value.
  void percolate(Space& space, std::vector<std::size_t> queue) const {
    while (!queue.empty()) {
      const std::size_t node = queue.back();
      queue.pop_back();
      if (space.fixed[node] >= 0) continue;
      const bool value = space.functions[node] == bddtrue;
      space.fixed[node] = value ? 1 : 0;
      fix(space, node, value, queue);
    }
  }

  // Puts `node` = `value` into the functions that read it; the free nodes
  // whose functions become constants go to `queue`.
  void fix(Space& space, std::size_t node, bool value, std::vector<std::size_t>& queue) const {
    const int var = static_cast<int>(node);
    const bdd literal = value ? bdd_ithvar(var) : bdd_nithvar(var);
    for (const std::size_t reader : readers_[node]) {
      if (space.fixed[reader] >= 0) continue;
      bdd& function = space.functions[reader];
      function = bdd_restrict(function, literal);
      if (function == bddtrue || function == bddfalse) queue.push_back(reader);
    }
  }

  // The attractors in the trap space `space` (percolated): a free node whose
  // function is its own value splits it in two; a space without such a node
  // is a leaf.
  void solve(const Space& space) {
    runtime::pollStop(settings_.stop);
    for (std::size_t node = 0; node < nodes_; ++node) {
      if (space.fixed[node] >= 0 || space.functions[node] != bdd_ithvar(static_cast<int>(node))) continue;
      for (const bool value : {false, true}) {
        Space part = space;
        part.fixed[node] = value ? 1 : 0;
        std::vector<std::size_t> queue;
        fix(part, node, value, queue);
        percolate(part, std::move(queue));
        solve(part);
      }
      return;
    }
    const bdd cube = cubeOf(space.fixed);
    if (settings_.update == Update::Async)
      solveAsync(space, cube);
    else
      solveSync(space, cube);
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
    std::vector<bdd> canFlip;  // per free node: the states where it disagrees with its function
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space.fixed[node] < 0) {
        const int var = static_cast<int>(node);
        free.push_back(var);
        canFlip.push_back(bdd_apply(bdd_ithvar(var), space.functions[node], bddop_xor));
      }
    // The states that one flip of the free node at `k` leads from, or to.
    const auto flipped = [&](const bdd& set, std::size_t k) {
      const int var = free[k];
      return bdd_ite(bdd_ithvar(var), bdd_restrict(set, bdd_nithvar(var)),
                     bdd_restrict(set, bdd_ithvar(var)));
    };
    // Reachability by saturation: the flips of the lowest variables first,
    // to a fixed point, then one variable more at a time, so that the sets
    // between stay close to the structure of the final one.
    const auto saturate = [&](bdd reached, const auto& step) {
      for (std::size_t low = free.size(); low-- > 0;)
        for (bool grew = true; grew;) {
          runtime::pollStop(settings_.stop);
          grew = false;
          for (std::size_t k = low; k < free.size(); ++k) {
            const bdd more = step(reached, k);
            if ((more & !reached) == bddfalse) continue;
            reached |= more;
            grew = true;
          }
        }
      return reached;
    };
    const auto forward = [&](const bdd& from) {
      return saturate(from, [&](const bdd& set, std::size_t k) { return flipped(set & canFlip[k], k); });
    };
    const auto backward = [&](const bdd& from, const bdd& within) {
      return saturate(from,
                      [&](const bdd& set, std::size_t k) { return canFlip[k] & flipped(set, k) & within; });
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
    }
  }

  void solveSync(const Space& space, const bdd& cube) {
    bddPair* pair = bdd_newpair();
    struct PairOwner {
      bddPair* pair;
      ~PairOwner() { bdd_freepair(pair); }
    } owner{pair};
    std::vector<int> free;
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space.fixed[node] < 0) {
        free.push_back(static_cast<int>(node));
        bdd_setbddpair(pair, static_cast<int>(node), space.functions[node]);
      }
    // The states whose successor lies in `set`. As under Async, the sets
    // leave the leaf's fixed nodes out.
    const auto before = [&](const bdd& set) { return bdd_veccompose(set, pair); };

    // Each round follows a batch of candidates to their cycles, then takes
    // away every state that reaches one of them, in one backward search:
    // the cycles' basins are disjoint, and one search costs about as much
    // as each of them alone.
    std::uint64_t batch = 64;  // doubled each round: a leaf may hold many cycles
    bdd candidates = bddtrue;
    std::set<State> onCycles;  // the states of the cycles of this round
    State next;
    while (candidates != bddfalse) {
      bdd pool = candidates, found = bddfalse;
      onCycles.clear();
      for (std::uint64_t k = 0; k < batch && pool != bddfalse; ++k) {
        runtime::pollStop(settings_.stop);
        // Drawn rather than the smallest: nearby states tend to share a cycle.
        const bdd drawn = pool & cube;
        const State start = k == 0 ? smallestState(drawn, nodes_) : drawnState(drawn, nodes_, random_);
        pool &= !freeCube(start, free);
        State hare = cycleState(start);
        if (onCycles.count(hare) > 0) continue;  // a cycle of this round
        std::vector<State> cycle;
        for (std::uint64_t length = 0; length == 0 || hare != cycle.front(); ++length) {
          if (length == settings_.maxCycle) stopAtResource("a cycle longer than the cycle limit");
          if (length % kStepsBetweenPolls == 0) runtime::pollStop(settings_.stop);
          cycle.push_back(hare);
          explicit_.image(hare, next);
          hare.swap(next);
        }
        // The cycle from its smallest state.
        std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
        bdd states = bddfalse;
        for (const State& state : cycle) {
          states |= freeCube(state, free);
          onCycles.insert(state);
        }
        pool &= !states;
        found |= states;
        record(std::move(cycle));
      }
      bdd basin = found;
      for (bdd frontier = found; frontier != bddfalse;) {
        runtime::pollStop(settings_.stop);
        // A trajectory meets no state of an earlier basin on its way here
        // (it would belong to that basin), so the search stays within the
        // candidates.
        frontier = before(frontier) & candidates & !basin;
        basin |= frontier;
      }
      candidates &= !basin;
      batch *= 2;
    }
  }

  // A state on the cycle that `start` runs into: Brent's method, where
  // `hare` runs ahead in rounds of doubling length and `tortoise` waits at
  // the start of each round; no memory of the path.
  State cycleState(const State& start) {
    State tortoise = start, hare, next;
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
      if (steps % kStepsBetweenPolls == 0) runtime::pollStop(settings_.stop);
    }
    return hare;
  }

  // Adds the attractor whose states are the set `states` (Async).
  void record(const bdd& states) {
    Attractor attractor;
    const StateCount count = countStates(states, nodes_);
    attractor.size = count.decimal;
    attractor.count = count.saturated;
    attractor.subspace = enclosingSubspace(states, nodes_);
    attractor.smallest = smallestState(states, nodes_);
    if (attractor.count <= settings_.maxStates)
      forEachState(states, nodes_, [&](const State& state) { attractor.states.push_back(state); });
    add(std::move(attractor));
  }

  // Adds the attractor whose states are `cycle`, in their visiting order
  // from the smallest (a steady state under Async is a cycle of one).
  void record(std::vector<State> cycle) {
    Attractor attractor;
    attractor.count = cycle.size();
    attractor.size = std::to_string(cycle.size());
    attractor.subspace.assign(cycle.front().begin(), cycle.front().end());
    for (const State& state : cycle)
      for (std::size_t node = 0; node < nodes_; ++node)
        if (attractor.subspace[node] != state[node]) attractor.subspace[node] = -1;
    attractor.smallest = cycle.front();
    if (attractor.count <= settings_.maxStates) attractor.states = std::move(cycle);
    add(std::move(attractor));
  }

  void add(Attractor attractor) {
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
  std::vector<std::vector<std::size_t>> readers_;  // node -> the nodes whose functions read it
  Space root_;                                     // the whole space, percolated
  simulation::Random random_{0};                   // the draws of candidates, the same in every run
};

// Compares every attractor with the minimal trap spaces, which are disjoint
// and each hold one attractor at least: an attractor lies inside a trap
// space when its enclosing subspace does. Runs after the search, since both
// use the one BuDDy package.
void markOutsiders(const model::BooleanModel& model, const runtime::StopFlag* stop, Result& result) {
  // Each attractor against each trap space: for at most kMostCompared of them.
  constexpr std::size_t kMostCompared = 10000;
  if (result.attractors.size() > kMostCompared) return;
  std::vector<trapspaces::Subspace> minimal;
  trapspaces::Options options;
  options.limit = result.attractors.size() + 1;
  options.stop = stop;
  const trapspaces::Result listed =
      trapspaces::listTrapSpaces(model, options, [&](const trapspaces::Subspace& space) {
        minimal.push_back(space);
        return true;
      });
  if (listed.outcome == runtime::Outcome::Stopped) result.outcome = Outcome::Stopped;
  if (listed.outcome != runtime::Outcome::Complete || minimal.size() > result.attractors.size()) return;
  for (Attractor& attractor : result.attractors) {
    bool inside = false;
    for (const trapspaces::Subspace& space : minimal) {
      bool holds = true;
      for (std::size_t node = 0; node < space.size() && holds; ++node)
        holds = space[node] == '*' || space[node] == '0' + attractor.subspace[node];
      inside = inside || holds;
    }
    attractor.outsideMinimalTrapSpaces = !inside;
  }
  result.trapSpacesChecked = true;
}

}  // namespace

Result findAttractors(const model::BooleanModel& model, const Settings& settings) {
  Result result;
  // Variable k is node k. BuDDy sizes its stack of temporary results by the
  // number of variables, and composition (an if-then-else inside each step,
  // a negation inside that) needs three times what the plain operations do:
  // spare variables, never used, make the room.
  const long nodes = static_cast<long>(model.nodeCount());
  bdds::SessionOptions options;
  options.nodeLimit = settings.nodeLimit;
  options.stop = settings.stop;
  try {
    if (nodes + 3 * nodes + 4 > bdds::kMostVariables) throw bdds::TooManyVariables();
    options.variables = static_cast<int>(nodes);
    options.spareVariables = static_cast<int>(3 * nodes + 4);
    // The search, and every BDD it holds, ends before the session.
    const bdds::Session session(options);  // waits for the package, which is one per process
    Search search(model, settings, result);
    search.run();
  } catch (const Stop&) {
  } catch (const runtime::Stopped&) {
    result.outcome = Outcome::Stopped;
  } catch (const bdds::TableFull& full) {
    result.outcome = Outcome::ResourceLimit;
    result.limitReached = full.memory ? "the memory the BDDs may take" : "the BDD node limit";
  } catch (const bdds::TooManyVariables&) {
    result.outcome = Outcome::ResourceLimit;
    result.limitReached = "the most variables the BDD library holds (" + std::to_string(nodes) +
                          " nodes need " + std::to_string(4 * nodes + 4) + ", of at most " +
                          std::to_string(bdds::kMostVariables) + ")";
  }
  std::sort(result.attractors.begin(), result.attractors.end(),
            [](const Attractor& a, const Attractor& b) { return a.smallest < b.smallest; });
  if (settings.update == Update::Async && result.outcome == Outcome::Complete)
    markOutsiders(model, settings.stop, result);
  return result;
}

}  // namespace attractors
