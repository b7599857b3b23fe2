// The attractors reachable from one state (`Gatekit reach`). Under Sync
// the trajectory is followed explicitly until a state repeats: the cycle it
// enters is the one attractor. Under Async every state that the start
// reaches lies in the smallest trap space that holds the start (its
// closure, by percolation), and so does every attractor it reaches: the
// attractors of that trap space are found by findAttractors on the model
// with the space's fixed nodes held, and then each is decided. Random walks
// from the start prove that it reaches one (a walk's state whose closure
// holds that attractor alone); each of the others by the states of the
// trap space that reach it (symbolic saturation backwards), stopped as soon
// as they hold the start. Where findAttractors or those sets stop at a
// resource limit, the states the start reaches are saturated over the
// whole space instead, and the attractors inside them found as
// findAttractors finds them in a leaf.
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "attractors/attractors.h"
#include "attractors/listing.h"
#include "attractors/saturation.h"
#include "attractors/state_sets.h"
#include "bdds/functions.h"
#include "bdds/session.h"
#include "simulation/functions.h"
#include "simulation/random.h"
#include "trapspaces/trapspaces.h"

namespace attractors {

namespace {

constexpr std::uint64_t kStepsBetweenPolls = 1 << 12;

Attractor fromCycle(std::vector<State> cycle, std::uint64_t maxStates) {
  std::rotate(cycle.begin(), std::min_element(cycle.begin(), cycle.end()), cycle.end());
  Attractor attractor;
  attractor.count = cycle.size();
  attractor.size = std::to_string(cycle.size());
  attractor.subspace.assign(cycle.front().begin(), cycle.front().end());
  for (const State& state : cycle)
    for (std::size_t node = 0; node < state.size(); ++node)
      if (attractor.subspace[node] != state[node]) attractor.subspace[node] = -1;
  attractor.smallest = cycle.front();
  if (attractor.count <= maxStates) attractor.states = std::move(cycle);
  return attractor;
}

// Sync: the cycle the trajectory from `start` enters, by Brent's method
// (no memory of the path), then walked once from a state on it.
void reachSync(const model::BooleanModel& model, const State& start, const Settings& settings,
               Result& result) {
  const simulation::Functions functions(model);
  State tortoise = start, hare, next;
  functions.image(tortoise, hare);
  std::uint64_t power = 1, length = 1, steps = 1;
  while (tortoise != hare) {
    if (power == length) {
      tortoise = hare;
      power *= 2;
      length = 0;
    }
    functions.image(hare, next);
    hare.swap(next);
    ++length;
    if (++steps > settings.maxSteps) {
      result.outcome = Outcome::ResourceLimit;
      result.limitReached = "a trajectory longer than the step limit";
      return;
    }
    if (steps % kStepsBetweenPolls == 0) runtime::pollStop(settings.stop);
  }
  std::vector<State> cycle;
  for (std::uint64_t k = 0; k == 0 || hare != cycle.front(); ++k) {
    if (k == settings.maxCycle) {
      result.outcome = Outcome::ResourceLimit;
      result.limitReached = "a cycle longer than the cycle limit";
      return;
    }
    if (k % kStepsBetweenPolls == 0) runtime::pollStop(settings.stop);
    cycle.push_back(hare);
    functions.image(hare, next);
    hare.swap(next);
  }
  result.attractors.push_back(fromCycle(std::move(cycle), settings.maxStates));
}

std::vector<std::uint32_t> identityOrder(std::size_t nodes) {
  std::vector<std::uint32_t> order(nodes);
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  return order;
}

// The smallest trap space that holds a subspace, read off the functions as
// BDDs (variable k is node k): a fixed node whose function, with the fixed
// nodes it reads put in, is not constantly its value is freed, and the
// nodes that read it are looked at again, until none is freed. Freeing a
// node only ever frees more, so the worklist meets every node that must go.
class Closure {
 public:
  explicit Closure(std::vector<bdd> functions)
      : functions_(std::move(functions)), readers_(functions_.size()), supports_(functions_.size()) {
    for (std::size_t node = 0; node < functions_.size(); ++node) {
      for (const int read : bdds::supportOf(functions_[node])) {
        readers_[static_cast<std::size_t>(read)].push_back(node);
        supports_[node].push_back(static_cast<std::size_t>(read));
      }
      std::sort(supports_[node].begin(), supports_[node].end());
    }
  }

  Subspace of(Subspace space) const {
    std::vector<std::size_t> work;
    for (std::size_t node = 0; node < space.size(); ++node)
      if (space[node] != model::kFree) work.push_back(node);
    while (!work.empty()) {
      const std::size_t node = work.back();
      work.pop_back();
      if (space[node] == model::kFree || constantOn(node, space)) continue;
      space[node] = model::kFree;
      for (const std::size_t reader : readers_[node])
        if (space[reader] != model::kFree) work.push_back(reader);
    }
    return space;
  }

  const std::vector<bdd>& functions() const { return functions_; }

 private:
  bool constantOn(std::size_t node, const Subspace& space) const {
    bdd cube = bddtrue;  // built from the last variable up, one node per step
    for (std::size_t k = supports_[node].size(); k-- > 0;) {
      const std::size_t read = supports_[node][k];
      if (space[read] == model::kFree) continue;
      const int var = static_cast<int>(read);
      cube &= space[read] ? bdd_ithvar(var) : bdd_nithvar(var);
    }
    return bdd_restrict(functions_[node], cube) == (space[node] ? bddtrue : bddfalse);
  }

  std::vector<bdd> functions_;
  std::vector<std::vector<std::size_t>> readers_;
  std::vector<std::vector<std::size_t>> supports_;
};

// A random asynchronous walk: each step flips one node drawn uniformly
// among those whose function disagrees with its value. The nodes that may
// flip are kept up to date from the readers of the node flipped.
class Walk {
 public:
  Walk(const simulation::Functions& functions, const State& start, std::uint64_t seed)
      : functions_(functions), state_(start), random_(seed), position_(start.size(), kAbsent) {
    for (std::size_t node = 0; node < state_.size(); ++node) look(node);
  }

  // Up to `count` flips; false once no node can flip (a steady state).
  bool steps(std::uint64_t count) {
    for (std::uint64_t step = 0; step < count; ++step) {
      if (unstable_.empty()) return false;
      const std::size_t node = unstable_[random_.below(unstable_.size())];
      state_[node] = static_cast<char>(state_[node] ^ 1);
      look(node);
      for (const std::uint32_t* reader = functions_.readersBegin(node); reader != functions_.readersEnd(node);
           ++reader)
        look(*reader);
    }
    return !unstable_.empty();
  }

  const State& state() const { return state_; }

 private:
  static constexpr std::uint32_t kAbsent = UINT32_MAX;

  // Puts `node` into the nodes that may flip, or takes it out.
  void look(std::size_t node) {
    const bool flips = functions_.value(node, state_) != (state_[node] != 0);
    if (flips == (position_[node] != kAbsent)) return;
    if (flips) {
      position_[node] = static_cast<std::uint32_t>(unstable_.size());
      unstable_.push_back(static_cast<std::uint32_t>(node));
      return;
    }
    const std::uint32_t last = unstable_.back();
    unstable_[position_[node]] = last;
    position_[last] = position_[node];
    unstable_.pop_back();
    position_[node] = kAbsent;
  }

  const simulation::Functions& functions_;
  State state_;
  simulation::Random random_;
  std::vector<std::uint32_t> unstable_;  // the nodes that may flip
  std::vector<std::uint32_t> position_;  // node -> its index in unstable_, or kAbsent
};

// Whether every state of `inner` lies in `outer`.
bool within(const Subspace& inner, const Subspace& outer) {
  for (std::size_t node = 0; node < outer.size(); ++node)
    if (outer[node] != model::kFree && inner[node] != outer[node]) return false;
  return true;
}

// Async, over the whole space: the attractors inside the states that
// `start` reaches, each with the closure of its states. The fallback of
// reachWithinTrapSpace.
void reachAsyncWhole(const model::BooleanModel& model, const State& start, const Settings& settings,
                     Result& result, std::vector<Subspace>& closures) {
  const std::size_t nodes = model.nodeCount();
  const Closure closure(bdds::functionBdds(model, identityOrder(nodes)));
  const std::vector<bdd>& functions = closure.functions();
  std::vector<int> all(nodes);
  std::iota(all.begin(), all.end(), 0);
  const Saturation saturation(all, functions, settings.stop);
  const auto forward = [&](const bdd& from) { return saturation.forward(from); };
  const auto backward = [&](const bdd& from, const bdd& within) { return saturation.backward(from, within); };
  const auto stateCube = [&](const State& state) {
    Subspace subspace(state.begin(), state.end());
    return cubeOf(subspace);
  };

  const bdd reachable = forward(stateCube(start));
  // The candidates are the reachable states that reach no attractor found
  // so far; each leads to a new one.
  bdd basin = bddfalse, candidates = reachable;
  while (candidates != bddfalse) {
    State from = smallestState(candidates, nodes);
    bdd reached;
    for (;;) {
      const bdd single = stateCube(from);
      reached = forward(single);
      const bdd back = backward(single, reached);
      candidates &= !back;
      const bdd beyond = reached & !back;
      if (beyond == bddfalse) break;
      from = smallestState(beyond, nodes);
    }
    result.attractors.push_back(attractorOfSet(reached, nodes, settings.maxStates));
    closures.push_back(closure.of(result.attractors.back().subspace));
    basin = backward(basin | reached, reachable);
    candidates &= !basin;
  }
}

// How many random walks prove reachability before the symbolic backward
// sets are taken, how many of them in a row may prove nothing new, and how
// far each goes (in rounds of a few flips per free node, each round ending
// with the closure of the walk's state).
constexpr int kWalks = 32;
constexpr int kFruitlessWalks = 8;
constexpr int kWalkRounds = 24;

// The attractors of the trap space `space` (held: `found`, in the
// listing's order) that `start`, in `space`, reaches.
class Decision {
 public:
  Decision(const model::BooleanModel& held, const Subspace& space, const State& start,
           const Settings& settings, std::vector<Attractor>& found)
      : nodes_(held.nodeCount()),
        space_(space),
        start_(start),
        settings_(settings),
        found_(found),
        reached_(found.size(), Open),
        closure_(functionsWithin(held, space)),
        free_(freeOf(space)),
        saturation_(free_, closure_.functions(), settings.stop),
        explicit_(held) {}

  // The attractors reached, in the listing's order, each counted and
  // listed as the listing writes it.
  std::vector<Attractor> reached() {
    // Every state reaches an attractor, so a trap space of one attractor
    // needs no proof.
    if (found_.size() == 1) reached_[0] = Yes;
    walk();
    decideByBackwardSets();
    for (std::size_t k = 0; k < found_.size(); ++k) {
      if (reached_[k] != Yes || found_[k].size != kUncountedSize) continue;
      // The listing leaves a large attractor uncounted; reach counts the
      // states of those it reaches.
      Attractor counted = attractorOfSet(statesOf(k) & cubeOf(space_), nodes_, settings_.maxStates);
      counted.trapSpace = found_[k].trapSpace;
      counted.outsideMinimalTrapSpaces = found_[k].outsideMinimalTrapSpaces;
      found_[k] = std::move(counted);
    }
    return provenSoFar();
  }

  // The attractors proven reached so far, and counted: what a stopped
  // search still writes.
  std::vector<Attractor> provenSoFar() const {
    std::vector<Attractor> attractors;
    for (std::size_t k = 0; k < found_.size(); ++k)
      if (reached_[k] == Yes && found_[k].size != kUncountedSize) attractors.push_back(found_[k]);
    return attractors;
  }

 private:
  enum Verdict : char { Open, Yes, No };

  // The functions with the space's fixed nodes put in: the sets of the
  // search leave those nodes out.
  static std::vector<bdd> functionsWithin(const model::BooleanModel& held, const Subspace& space) {
    std::vector<bdd> functions = bdds::functionBdds(held, identityOrder(held.nodeCount()));
    const bdd cube = cubeOf(space);
    for (bdd& function : functions) function = bdd_restrict(function, cube);
    return functions;
  }

  static std::vector<int> freeOf(const Subspace& space) {
    std::vector<int> free;
    for (std::size_t node = 0; node < space.size(); ++node)
      if (space[node] == model::kFree) free.push_back(static_cast<int>(node));
    return free;
  }

  bool open() const { return std::find(reached_.begin(), reached_.end(), Open) != reached_.end(); }

  // Random walks from the start. A state on a walk reaches only the
  // attractors inside its closure, and at least one: where that is a single
  // one, the start reaches it.
  void walk() {
    const std::uint64_t round = 4 * free_.size() + 16;
    for (int number = 0, fruitless = 0; number < kWalks && fruitless < kFruitlessWalks && open(); ++number) {
      Walk walk(explicit_, start_, static_cast<std::uint64_t>(number) + 1);
      bool proved = false;
      for (int k = 0; k < kWalkRounds && !proved; ++k) {
        runtime::pollStop(settings_.stop);
        const bool moving = walk.steps(round);
        const Subspace closure = closure_.of(Subspace(walk.state().begin(), walk.state().end()));
        std::size_t inside = found_.size(), count = 0;
        for (std::size_t j = 0; j < found_.size() && count < 2; ++j)
          if (within(found_[j].subspace, closure)) {
            inside = j;
            ++count;
          }
        if (count == 1) {
          proved = true;
          fruitless = reached_[inside] == Yes ? fruitless + 1 : 0;
          reached_[inside] = Yes;
        }
        if (!moving) break;
      }
      if (!proved) ++fruitless;
    }
  }

  // The states of attractor k, without the fixed nodes of the space: the
  // states that one of them reaches.
  bdd statesOf(std::size_t k) const {
    return saturation_.forward(freeCube(Subspace(found_[k].smallest.begin(), found_[k].smallest.end())));
  }

  // The cube of `subspace`'s values of the free nodes.
  bdd freeCube(const Subspace& subspace) const {
    bdd cube = bddtrue;
    for (std::size_t k = free_.size(); k-- > 0;) {
      const int var = free_[k];
      const signed char value = subspace[static_cast<std::size_t>(var)];
      if (value != model::kFree) cube &= value ? bdd_ithvar(var) : bdd_nithvar(var);
    }
    return cube;
  }

  // The states that reach each attractor still open, within the space,
  // until they hold the start. An attractor that is the only one in its
  // minimal trap space is reached exactly where that space is: every state
  // of the space reaches it. Where several are open, the states that reach
  // any of them come first, which may rule out all at once.
  void decideByBackwardSets() {
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < found_.size(); ++k)
      if (reached_[k] == Open) open.push_back(k);
    if (open.empty()) return;
    // The attractors of one minimal trap space are neighbours in the listing.
    const auto sharesItsSpace = [&](std::size_t k, std::size_t other) {
      return other < found_.size() && found_[other].trapSpace == found_[k].trapSpace;
    };
    std::vector<bdd> targets;
    for (const std::size_t k : open) {
      runtime::pollStop(settings_.stop);
      const bool alone =
          !found_[k].trapSpace.empty() && !sharesItsSpace(k, k - 1) && !sharesItsSpace(k, k + 1);
      targets.push_back(alone ? freeCube(found_[k].trapSpace) : statesOf(k));
    }
    const bdd start = freeCube(Subspace(start_.begin(), start_.end()));
    const auto reaches = [&](const bdd& target) {
      const auto holdsStart = [&](const bdd& states) { return (states & start) != bddfalse; };
      return holdsStart(saturation_.backward(target, bddtrue, holdsStart));
    };
    if (open.size() > 1 && !reaches(bdds::combined(targets, false))) {
      for (const std::size_t k : open) reached_[k] = No;
      return;
    }
    // With --limit only the first `limit` reached, in the listing's order,
    // are written: the trap spaces after them need no decision. Within one
    // minimal trap space the order is by smallest states, which an
    // uncounted attractor does not know yet, so a space is decided whole.
    std::size_t next = 0, before = 0;  // the Yes verdicts before attractor `next`
    for (std::size_t t = 0; t < open.size(); ++t) {
      const std::size_t k = open[t];
      for (; next < k; ++next) before += reached_[next] == Yes ? 1 : 0;
      const bool firstOfItsSpace = k == 0 || found_[k].trapSpace.empty() || !sharesItsSpace(k, k - 1);
      if (settings_.limit != 0 && before >= settings_.limit && firstOfItsSpace) break;
      reached_[k] = reaches(targets[t]) ? Yes : No;
    }
  }

  std::size_t nodes_;
  Subspace space_;
  const State& start_;
  const Settings& settings_;
  std::vector<Attractor>& found_;
  std::vector<Verdict> reached_;
  Closure closure_;
  std::vector<int> free_;
  Saturation saturation_;
  simulation::Functions explicit_;
};

// Async: the attractors of the smallest trap space holding `start` that it
// reaches, into `result`; false, with `result` untouched, where a search
// stopped at a resource limit.
bool reachWithinTrapSpace(const model::BooleanModel& model, const State& start, const Settings& settings,
                          Result& result) {
  const std::size_t nodes = model.nodeCount();
  Subspace space;
  {
    const bdds::Session session(searchSession(nodes, settings));
    const Closure closure(bdds::functionBdds(model, identityOrder(nodes)));
    space = closure.of(Subspace(start.begin(), start.end()));
  }
  model::BooleanModel held = model;
  for (std::size_t node = 0; node < nodes; ++node)
    if (space[node] != model::kFree)
      held.functions[node] = space[node] ? model::kTrueExpr : model::kFalseExpr;
  Settings inner = settings;
  inner.update = Update::Async;
  inner.limit = 0;
  inner.exactSizes = false;
  inner.saturationOnly = false;
  inner.proven = nullptr;
  inner.progress = nullptr;
  Result found = findAttractors(held, inner);
  if (found.outcome == Outcome::Stopped) throw runtime::Stopped();
  if (found.outcome != Outcome::Complete) return false;
  try {
    const bdds::Session session(searchSession(nodes, settings));
    Decision decision(held, space, start, settings, found.attractors);
    try {
      result.attractors = decision.reached();
    } catch (const runtime::Stopped&) {
      result.attractors = decision.provenSoFar();
      throw;
    }
  } catch (const bdds::TableFull&) {
    result.attractors.clear();
    return false;
  }
  return true;
}

// Whether the trap space `closure` is minimal: the first minimal trap space
// of the model held inside it is itself.
bool isMinimal(const model::BooleanModel& model, const Subspace& closure, const Settings& settings) {
  model::BooleanModel inside = model;
  for (std::size_t node = 0; node < closure.size(); ++node)
    if (closure[node] != model::kFree)
      inside.functions[node] = closure[node] ? model::kTrueExpr : model::kFalseExpr;
  trapspaces::Options options;
  options.limit = 1;
  options.stop = settings.stop;
  Subspace first;
  const trapspaces::Result listed = trapspaces::listTrapSpaces(inside, options, [&](const Subspace& space) {
    first = space;
    return false;
  });
  if (listed.outcome == Outcome::Stopped) throw runtime::Stopped();
  return first == closure;
}

}  // namespace

Result reachableAttractors(const model::BooleanModel& model, const State& start, const Settings& settings) {
  Result result;
  const bool async = settings.update == Update::Async;
  runGuarded(result, model.nodeCount(), [&] {
    if (!async) {
      reachSync(model, start, settings, result);
      return;
    }
    if (reachWithinTrapSpace(model, start, settings, result)) return;
    std::vector<Subspace> closures;
    {
      const bdds::Session session(searchSession(model.nodeCount(), settings));
      reachAsyncWhole(model, start, settings, result, closures);
    }
    // The listing of trap spaces takes the BDD package itself, so it comes
    // once the session has ended.
    for (std::size_t k = 0; k < closures.size(); ++k) {
      if (isMinimal(model, closures[k], settings))
        result.attractors[k].trapSpace = closures[k];
      else
        result.attractors[k].outsideMinimalTrapSpaces = true;
    }
  });
  // Where the search was not complete, no attractor says where it lies, and
  // the order is that of the smallest states.
  if (!(async && result.outcome == Outcome::Complete))
    for (Attractor& attractor : result.attractors) attractor.trapSpace.clear();
  finishListing(result, async, settings.limit);
  result.progress.attractors = result.attractors.size();
  return result;
}

}  // namespace attractors
