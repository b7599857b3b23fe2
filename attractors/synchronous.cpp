// The synchronous search: percolation and held nodes split the state
// space into leaf trap spaces, as under Async (attractors.cpp); in each
// leaf the candidates, at first the whole leaf, are followed explicitly to
// their cycles (Brent's method, no memory of the path), and the states that
// reach a cycle, from BDD composition with the functions backwards, leave
// the candidates, until none is left. findAttractors calls it for Sync.
#include <algorithm>
#include <iterator>
#include <numeric>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "attractors/listing.h"
#include "attractors/space_walk.h"
#include "attractors/state_sets.h"
#include "attractors/synchronous.h"
#include "bdds/functions.h"
#include "bdds/session.h"
#include "sat/solver.h"

namespace attractors {

namespace {

struct LongCycle {};     // a SAT leaf met a cycle too long to block state by state
struct LeafOverflow {};  // with a limit, a SAT leaf held far more attractors than the limit

// Explicit steps of a synchronous trajectory between two looks at the stop flag.
constexpr std::uint64_t kStepsBetweenPolls = 1 << 12;

// The SAT search of a leaf: the steps of its first chain of predecessors,
// and the literals beyond which the chain grows no longer.
constexpr std::size_t kFirstSteps = 8;
constexpr std::size_t kMostChainLiterals = std::size_t{1} << 22;
// The longest cycle whose states a SAT leaf blocks one by one.
constexpr std::size_t kMostBlockedCycle = 1024;
// Below this many splits on its path the walk splits at every node that
// holds itself; further down only where a value fixes more than
// kSplitDecides nodes, itself included.
constexpr std::size_t kAlwaysSplitDepth = 4;
constexpr std::size_t kSplitDecides = 4;
// With a limit, the attractors beyond it that a leaf's SAT search may find
// before the leaf is walked again, split at every node that holds itself:
// a leaf of a few hundred costs less searched whole, and one of very many
// (a value of free inputs each) is better cut down by the limit.
constexpr std::uint64_t kMostBeyondLimit = 1024;
// The same for the states of those attractors, each blocked in the solver
// (a ring of negations holds very many long cycles).
constexpr std::uint64_t kMostLeafStates = 1 << 16;
// With a limit, the free nodes of a leaf beyond which it is walked again
// at once, split at every node that holds itself, its leaves by the
// backward BDD search: that reaches the first cycles of a large leaf (a
// ring) at once, where SAT's unrolling alone takes seconds.
constexpr std::size_t kMostLimitedSatNodes = 256;
// The nodes of the BDD of the states on short cycles beyond which SAT
// finds them instead.
constexpr int kMostLoopNodes = 1 << 16;

// A SAT solver holding the functions of a leaf's core unrolled over steps
// back from a last state: step k+1 is the state before step k, whose
// values are the functions of step k+1. Literals are per node; the nodes
// outside the core have none. A function of few paths in its BDD is
// written as a clause per path, others with a variable per BDD node.
class Unrolling {
 public:
  Unrolling(const std::vector<bdd>& functions, const std::vector<std::size_t>& core, std::size_t nodes,
            const runtime::StopFlag* stop)
      : functions_(functions), core_(core), nodes_(nodes), solver_(stop) {
    top_ = ++variables_;
    solver_.clause({top_});
    addLiterals();
  }

  // The steps before the last state.
  std::size_t steps() const { return chain_.size() - 1; }

  // One step more before the earliest.
  void addStep() {
    addLiterals();
    relate(chain_[chain_.size() - 2], chain_.back());
  }

  // The earliest step follows the last state: the last state lies on a
  // cycle whose length divides steps() + 1.
  void closeLoop() { relate(chain_.back(), chain_.front()); }

  // The last state's core part is not `part` (values in the order of the core).
  void block(const State& part) {
    for (std::size_t k = 0; k < core_.size(); ++k)
      solver_.add(part[k] ? -chain_[0][core_[k]] : chain_[0][core_[k]]);
    solver_.add(0);
  }

  // Whether a last state exists; throws runtime::Stopped when stopped.
  bool solve() {
    const int answer = solver_.solve();
    if (answer == sat::kStopped) throw runtime::Stopped();
    return answer == sat::kSatisfiable;
  }

  // After solve(): the last state's value of a core node.
  bool value(std::size_t node) const { return solver_.holds(chain_[0][node]); }

 private:
  void addLiterals() {
    chain_.emplace_back(nodes_, 0);
    for (const std::size_t node : core_) {
      chain_.back()[node] = ++variables_;
      solver_.freeze(variables_);
      solver_.phase(-variables_);
    }
  }

  // Each core node's literal at `after` is its function over `before`.
  void relate(const std::vector<int>& after, const std::vector<int>& before) {
    encoded_.clear();
    for (const std::size_t node : core_) {
      const bdd& function = functions_[node];
      if (paths(function, kMostPaths) <= kMostPaths) {
        std::vector<int> path;
        encodePaths(function, before, after[node], path);
        continue;
      }
      const int value = encode(function, before);
      solver_.clause({-after[node], value});
      solver_.clause({after[node], -value});
    }
  }

  static constexpr std::size_t kMostPaths = 48;

  // The paths of `function` to either constant, counted up to `most` + 1.
  static std::size_t paths(const bdd& function, std::size_t most) {
    if (function == bddtrue || function == bddfalse) return 1;
    const std::size_t high = paths(bdd_high(function), most);
    if (high > most) return high;
    return high + paths(bdd_low(function), most - high);
  }

  // A clause per path of `function`, which sets `value` where it leads.
  void encodePaths(const bdd& function, const std::vector<int>& step, int value, std::vector<int>& path) {
    if (function == bddtrue || function == bddfalse) {
      for (const int literal : path) solver_.add(-literal);
      solver_.add(function == bddtrue ? value : -value);
      solver_.add(0);
      return;
    }
    const int x = step[static_cast<std::size_t>(bdd_var(function))];
    path.push_back(x);
    encodePaths(bdd_high(function), step, value, path);
    path.back() = -x;
    encodePaths(bdd_low(function), step, value, path);
    path.pop_back();
  }

  // The literal of `function` over `step`, a variable per BDD node
  // (if-then-else on its variable), shared within the step.
  int encode(const bdd& function, const std::vector<int>& step) {
    if (function == bddtrue) return top_;
    if (function == bddfalse) return -top_;
    const auto found = encoded_.find(function.id());
    if (found != encoded_.end()) return found->second;
    const int x = step[static_cast<std::size_t>(bdd_var(function))];
    const int high = encode(bdd_high(function), step);
    const int low = encode(bdd_low(function), step);
    int literal;
    if (high == top_ && low == -top_) {
      literal = x;
    } else if (high == -top_ && low == top_) {
      literal = -x;
    } else {
      literal = ++variables_;
      solver_.clause({-x, -high, literal});
      solver_.clause({-x, high, -literal});
      solver_.clause({x, -low, literal});
      solver_.clause({x, low, -literal});
    }
    encoded_.emplace(function.id(), literal);
    return literal;
  }

  const std::vector<bdd>& functions_;
  const std::vector<std::size_t>& core_;
  std::size_t nodes_;
  sat::Solver solver_;
  int variables_ = 0;
  int top_ = 0;                           // the literal that is true
  std::vector<std::vector<int>> chain_;   // per step back from the last state, per node: its literal
  std::unordered_map<int, int> encoded_;  // the BDD nodes encoded over the step being added, by id
};

class SyncSearch : SpaceWalk {
 public:
  SyncSearch(const model::BooleanModel& model, const Settings& settings, SyncLeaves leaves, Result& result)
      : SpaceWalk(model), leaves_(leaves), settings_(settings), result_(result), limit_(settings.limit) {}

  // Every attractor, or with a limit the first of them.
  void run() { solve(0, 0); }

 private:
  // The free node that splits the current space (percolated) in two: the
  // first whose function is its own value, or nodes_ when there is none and
  // the space is a leaf. No free node below `from` holds itself, except
  // among those that the trail changed from `mark` on (the step that led
  // here), so the walk down one path scans each node about once.
  std::size_t splitNode(std::size_t from, std::size_t mark, std::size_t depth) {
    std::size_t split = nodes_;
    for (std::size_t k = mark; k < trail_.size(); ++k)
      if (!trail_[k].fixed && trail_[k].node < split && splits(trail_[k].node, depth)) split = trail_[k].node;
    for (std::size_t node = from; node < split; ++node)
      if (splits(node, depth)) return node;
    return split;
  }

  // Whether the walk splits the space at `node`. A node that holds itself
  // may stay free instead: the SAT search of a leaf takes both its values
  // at once, and one search of a larger leaf costs less than many of
  // small ones, unless a value of the node decides several others (or the
  // path has few splits yet, so that the leaves stay few anyway). The
  // earlier method, and the walk below a leaf that held more attractors
  // than the limit, split at every such node.
  bool splits(std::size_t node, std::size_t depth) {
    if (!holdsItself(node)) return false;
    if (leaves_ == SyncLeaves::Basins || splitAll_) return true;
    if (depth < kAlwaysSplitDepth) return true;
    for (const bool value : {false, true}) {
      const std::size_t mark = trail_.size();
      std::vector<std::size_t> queue;
      assign(node, value, queue);
      percolate(std::move(queue));
      std::size_t decided = 0;
      for (std::size_t k = mark; k < trail_.size(); ++k) decided += trail_[k].fixed ? 1 : 0;
      undo(mark);
      if (decided > kSplitDecides) return true;
    }
    return false;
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
      const std::size_t split = splitNode(from, mark, path.size());
      if (split < nodes_) {
        path.push_back({split, trail_.size(), 0});
      } else {
        solveLeaf();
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

  // The cube of `state`'s values of the nodes `free` (in increasing order).
  static bdd freeCube(const State& state, const std::vector<int>& free) {
    bdd cube = bddtrue;
    for (std::size_t k = free.size(); k-- > 0;) {
      const int var = free[k];
      cube &= state[static_cast<std::size_t>(var)] ? bdd_ithvar(var) : bdd_nithvar(var);
    }
    return cube;
  }

  // A leaf by SAT. A leaf whose SAT search meets a cycle longer than
  // kMostBlockedCycle is searched by the backward BDD search instead,
  // whose sets hold a long cycle at little cost (and which, with a limit,
  // bounds what is left of the leaf by its smallest state). With a limit,
  // a leaf that the walk left unsplit at nodes that hold themselves, and
  // that holds far more attractors than the limit, is walked again below,
  // split at every such node, so that the spaces past the limit are
  // skipped rather than searched; the leaves of that walk are searched by
  // the backward BDD search, which stops within a leaf too (one that holds
  // very many cycles, such as a ring of negations, has no node to split). With a limit a leaf's attractors
  // wait in `leafFound_` until its search is complete: the first of the order need not come first, and a
  // search given up leaves the first found as they were.
  void solveLeaf() {
    std::size_t free = 0;
    for (std::size_t node = 0; node < nodes_; ++node) free += space_.fixed[node] < 0 ? 1 : 0;
    if (leaves_ == SyncLeaves::Basins || splitAll_) {
      solveByBasins(space_, cubeOf(space_.fixed));
      return;
    }
    if (limit_ != 0 && free > kMostLimitedSatNodes) {
      splitAll_ = true;
      solve(0, trail_.size());
      splitAll_ = false;
      return;
    }
    const std::size_t first = result_.attractors.size();
    std::vector<Attractor> found;
    if (limit_ != 0) leafFound_ = &found;
    leafStates_ = 0;
    try {
      solveBySat();
    } catch (const LongCycle&) {
      leafFound_ = nullptr;
      result_.attractors.resize(first);
      solveByBasins(space_, cubeOf(space_.fixed));
      return;
    } catch (const LeafOverflow&) {
      leafFound_ = nullptr;
      splitAll_ = true;
      solve(0, trail_.size());
      splitAll_ = false;
      return;
    } catch (...) {
      // Stopped or at a resource limit: what the leaf proved still counts.
      leafFound_ = nullptr;
      for (Attractor& attractor : found) add(std::move(attractor));
      throw;
    }
    leafFound_ = nullptr;
    for (Attractor& attractor : found) add(std::move(attractor));
  }

  // The free nodes that some cycle of the leaf's dependencies (among its
  // free nodes, as its functions read them) depends on: the rest, the
  // nodes that reach no such cycle, are peeled off as sinks, one after
  // another. No node of the core reads a peeled one, so the core is a
  // network of its own whose cycles are those of the leaf, read off the
  // nodes of the core: the peeled nodes follow the core, each a function of
  // what the core was a bounded number of steps before.
  std::vector<std::size_t> coreNodes() const {
    std::vector<std::vector<std::size_t>> reads(nodes_);
    std::vector<std::size_t> readers(nodes_, 0), sinks, core;
    for (std::size_t node = 0; node < nodes_; ++node) {
      if (space_.fixed[node] >= 0) continue;
      for (const int read : bdds::supportOf(space_.functions[node])) {
        reads[node].push_back(static_cast<std::size_t>(read));
        ++readers[static_cast<std::size_t>(read)];
      }
    }
    std::vector<char> peeled(nodes_, 0);
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space_.fixed[node] < 0 && readers[node] == 0) sinks.push_back(node);
    while (!sinks.empty()) {
      const std::size_t node = sinks.back();
      sinks.pop_back();
      peeled[node] = 1;
      for (const std::size_t read : reads[node])
        if (--readers[read] == 0) sinks.push_back(read);
    }
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space_.fixed[node] < 0 && peeled[node] == 0) core.push_back(node);
    return core;
  }

  // The leaf's cycles by SAT, on the nodes of its core. First the cycles
  // of length 1 and 2, as the states s with s = f^p(s). Then the rest: a
  // state that has a chain of L predecessors lies in the image of L steps,
  // which holds every state on a cycle, and the solver is asked for such a
  // chain's last state that is no state known so far. Each answer is
  // followed explicitly: onto a new cycle (recorded, and its states known),
  // or onto a cycle found before, when the states on its way there are
  // known to lie on no cycle and the chain grows, so that fewer such
  // states have L predecessors. No answer left proves every cycle found.
  void solveBySat() {
    const std::vector<std::size_t> core = coreNodes();
    State start(nodes_, 0), next;
    for (std::size_t node = 0; node < nodes_; ++node) start[node] = space_.fixed[node] > 0 ? 1 : 0;
    if (core.empty()) {
      // The peeled nodes alone: one steady state, where the trajectory ends.
      followNewCycle(cycleState(start));
      return;
    }
    // The core's part of a state, as a key.
    const auto coreOf = [&](const State& state) {
      State part(core.size());
      for (std::size_t k = 0; k < core.size(); ++k) part[k] = state[core[k]];
      return part;
    };
    std::set<State> known;  // core parts of the states known: on a cycle found, or on none
    // The state of the solver's answer: the peeled nodes at 0, since only
    // the core's part counts.
    const auto answer = [&](const Unrolling& unrolling) {
      for (const std::size_t node : core) start[node] = unrolling.value(node) ? 1 : 0;
      return start;
    };
    const auto recordCycle = [&](const State& hare, Unrolling* unrolling) {
      const std::vector<State> cycle = followNewCycle(hare);
      if (cycle.size() > kMostBlockedCycle) throw LongCycle();
      for (const State& state : cycle) {
        State part = coreOf(state);
        if (unrolling != nullptr) unrolling->block(part);
        known.insert(std::move(part));
      }
    };
    // The peeled nodes at 0 and the fixed ones at their values.
    bdd outside = cubeOf(space_.fixed);
    for (std::size_t node = 0; node < nodes_; ++node)
      if (space_.fixed[node] < 0 && !std::binary_search(core.begin(), core.end(), node))
        outside &= bdd_nithvar(static_cast<int>(node));
    for (const std::size_t period : {1, 2}) {
      bdd loops;
      if (loopStates(core, period, loops)) {
        forEachState(loops & outside, nodes_, [&](const State& state) {
          if (known.count(coreOf(state)) == 0) recordCycle(cycleState(state), nullptr);
        });
        continue;
      }
      Unrolling unrolling(space_.functions, core, nodes_, settings_.stop);
      while (unrolling.steps() + 1 < period) unrolling.addStep();
      unrolling.closeLoop();
      for (const State& part : known) unrolling.block(part);
      while (unrolling.solve()) recordCycle(cycleState(answer(unrolling)), &unrolling);
    }
    Unrolling unrolling(space_.functions, core, nodes_, settings_.stop);
    while (unrolling.steps() <= kFirstSteps) unrolling.addStep();
    for (const State& part : known) unrolling.block(part);
    while (unrolling.solve()) {
      const State hare = cycleState(answer(unrolling));
      if (known.count(coreOf(hare)) == 0) {
        recordCycle(hare, &unrolling);
        continue;
      }
      // On its way to a cycle found before: every core part it passes
      // before that cycle's lies on no cycle.
      State state = start;
      std::size_t depth = 0;
      for (State part = coreOf(state); known.count(part) == 0; part = coreOf(state), ++depth) {
        runtime::pollStop(settings_.stop);
        unrolling.block(part);
        known.insert(std::move(part));
        image(state, next);
        state.swap(next);
      }
      // A chain longer than `depth` more steps leaves this state out; by at
      // least a quarter, so that a long transient takes few rounds.
      const std::size_t steps = unrolling.steps();
      if (steps * core.size() < kMostChainLiterals)
        for (std::size_t grow = std::min(steps, std::max(depth + 1, steps / 4)); grow-- > 0;)
          unrolling.addStep();
    }
  }

  // The states of the core with s = f^period(s) (period 1 or 2) as a BDD
  // over the core's variables, when it stays small: false once it, or the
  // functions composed for period 2, outgrow a bound (SAT then finds them).
  bool loopStates(const std::vector<std::size_t>& core, std::size_t period, bdd& states) const {
    std::vector<bdd> after(nodes_);
    if (period == 1) {
      for (const std::size_t node : core) after[node] = space_.functions[node];
    } else {
      int size = 0;
      for (const std::size_t node : core) size += bdd_nodecount(space_.functions[node]);
      if (size > kMostLoopNodes / 8) return false;
      bddPair* pair = bdd_newpair();
      struct PairOwner {
        bddPair* pair;
        ~PairOwner() { bdd_freepair(pair); }
      } owner{pair};
      for (const std::size_t node : core)
        bdd_setbddpair(pair, static_cast<int>(node), space_.functions[node]);
      for (const std::size_t node : core) {
        after[node] = bdd_veccompose(space_.functions[node], pair);
        if (bdd_nodecount(after[node]) > kMostLoopNodes / 8) return false;
      }
    }
    states = bddtrue;
    for (const std::size_t node : core) {
      states &= bdd_biimp(bdd_ithvar(static_cast<int>(node)), after[node]);
      if (bdd_nodecount(states) > kMostLoopNodes) return false;
    }
    return true;
  }

  // The states of the cycle through `hare`, in visiting order from its
  // smallest.
  std::vector<State> cycleThrough(State hare) {
    std::vector<State> cycle;
    State next;
    for (std::uint64_t length = 0; length == 0 || hare != cycle.front(); ++length) {
      if (length == settings_.maxCycle) stopAtResource("a cycle longer than the cycle limit");
      if (length % kStepsBetweenPolls == 0) runtime::pollStop(settings_.stop);
      cycle.push_back(hare);
      image(hare, next);
      hare.swap(next);
    }
    std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
    return cycle;
  }

  // Records the cycle through `hare`, from its smallest state; returns its
  // states in visiting order.
  std::vector<State> followNewCycle(State hare) {
    std::vector<State> cycle = cycleThrough(std::move(hare));
    std::vector<State> states = cycle;
    record(std::move(cycle));
    return states;
  }

  // The leaf's cycles by backward BDD search: candidates followed to their
  // cycles, and every state that reaches one taken away.
  void solveByBasins(const Space& space, const bdd& cube) {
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
        std::vector<State> cycle = cycleThrough(std::move(hare));
        bdd states = bddfalse;
        for (const State& state : cycle) {
          states |= freeCube(state, free);
          onCycles.insert(state);
        }
        pool &= !states;
        found |= states;
        record(std::move(cycle));
        // The pool holds every cycle of the leaf not found yet.
        if (beyondLimit(pool, cube)) return;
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

  // The successor of a state of the current leaf: the fixed nodes keep
  // their values, and each free node takes its function's value on the
  // leaf, read off its BDD, which is small where the model's expression
  // may be long.
  void image(const State& state, State& next) const {
    next.resize(nodes_);
    for (std::size_t node = 0; node < nodes_; ++node) {
      if (space_.fixed[node] >= 0) {
        next[node] = static_cast<char>(space_.fixed[node]);
        continue;
      }
      BDD root = space_.functions[node].id();
      while (root > 1) root = state[static_cast<std::size_t>(bdd_var(root))] ? bdd_high(root) : bdd_low(root);
      next[node] = root == 1 ? 1 : 0;
    }
  }

  // A state on the cycle that `start` runs into: Brent's method, where
  // `hare` runs ahead in rounds of doubling length and `tortoise` waits at
  // the start of each round; no memory of the path.
  State cycleState(const State& start) {
    State tortoise = start, hare, next;
    image(tortoise, hare);
    std::uint64_t power = 1, length = 1, steps = 1;
    while (tortoise != hare) {
      if (power == length) {
        tortoise = hare;
        power *= 2;
        length = 0;
      }
      image(hare, next);
      hare.swap(next);
      ++length;
      if (++steps > settings_.maxSteps) stopAtResource("a trajectory longer than the step limit");
      if (steps % kStepsBetweenPolls == 0) runtime::pollStop(settings_.stop);
    }
    return hare;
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
    if (leafFound_ != nullptr) {
      leafFound_->push_back(std::move(attractor));
      leafStates_ += leafFound_->back().count;
      if (leafFound_->size() > limit_ + kMostBeyondLimit || leafStates_ > kMostLeafStates)
        throw LeafOverflow();
      return;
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

  [[noreturn]] void stopAtResource(const char* what) {
    result_.outcome = Outcome::ResourceLimit;
    result_.limitReached = what;
    throw ResourceStop();
  }

  SyncLeaves leaves_;
  const Settings& settings_;
  Result& result_;
  std::multiset<State> best_;     // with a limit: the first smallest states found
  std::uint64_t limit_;           // the attractors wanted from this search; 0: all
  std::size_t firstOutside_ = 0;  // from here on the result may drop those past the limit
  bool splitAll_ = false;         // the walk splits at every node that holds itself
  // With a limit, while a leaf is searched by SAT: its attractors so far
  // (the leaf's own list, which it owns).
  std::vector<Attractor>* leafFound_ = nullptr;
  std::uint64_t leafStates_ = 0;  // the states of the attractors in leafFound_
  simulation::Random random_{0};  // the draws of candidates, the same in every run
};

}  // namespace

Result findSyncAttractors(const model::BooleanModel& model, const Settings& settings, SyncLeaves leaves) {
  Result result;
  runGuarded(result, model.nodeCount(), [&] {
    // The search, and every BDD it holds, ends before the session.
    const bdds::Session session(
        searchSession(model.nodeCount(), settings));  // waits for the package, which is one per process
    SyncSearch search(model, settings, leaves, result);
    search.run();
  });
  finishListing(result, false, settings.limit);
  return result;
}

}  // namespace attractors
