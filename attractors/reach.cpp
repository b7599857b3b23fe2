// The attractors reachable from one state (`Gatekit reach`). Under Sync
// the trajectory is followed explicitly until a state repeats: the cycle it
// enters is the one attractor. Under Async the states reachable from the
// start are found by symbolic saturation, and the terminal strongly
// connected components inside that set, which are attractors of the whole
// graph, are found as findAttractors finds them in a leaf; each then learns
// its minimal trap space from its closure, so that the rows come in the
// order of `Gatekit attractors`.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "attractors/attractors.h"
#include "attractors/listing.h"
#include "attractors/saturation.h"
#include "attractors/state_sets.h"
#include "bdds/functions.h"
#include "bdds/session.h"
#include "simulation/simulate.h"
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

// The smallest trap space that holds `subspace`: a fixed node whose
// function is not its value all over the space is freed, until none is.
Subspace closureOf(Subspace subspace, const std::vector<bdd>& functions) {
  for (bool changed = true; changed;) {
    changed = false;
    const bdd cube = cubeOf(subspace);
    for (std::size_t node = 0; node < subspace.size(); ++node)
      if (subspace[node] >= 0 &&
          bdd_restrict(functions[node], cube) != (subspace[node] ? bddtrue : bddfalse)) {
        subspace[node] = -1;
        changed = true;
      }
  }
  return subspace;
}

// Async: the attractors inside the states that `start` reaches, each with
// the closure of its states.
void reachAsync(const model::BooleanModel& model, const State& start, const Settings& settings,
                Result& result, std::vector<Subspace>& closures) {
  const std::size_t nodes = model.nodeCount();
  std::vector<std::uint32_t> order(nodes);
  for (std::size_t node = 0; node < nodes; ++node) order[node] = static_cast<std::uint32_t>(node);
  const std::vector<bdd> functions = bdds::functionBdds(model, order);
  std::vector<int> all(nodes);
  for (std::size_t node = 0; node < nodes; ++node) all[node] = static_cast<int>(node);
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
    Attractor attractor;
    const StateCount count = countStates(reached, nodes);
    attractor.size = count.decimal;
    attractor.count = count.saturated;
    attractor.subspace = enclosingSubspace(reached, nodes);
    attractor.smallest = smallestState(reached, nodes);
    if (attractor.count <= settings.maxStates)
      forEachState(reached, nodes, [&](const State& state) { attractor.states.push_back(state); });
    closures.push_back(closureOf(attractor.subspace, functions));
    result.attractors.push_back(std::move(attractor));
    basin = backward(basin | reached, reachable);
    candidates &= !basin;
  }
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
  std::vector<Subspace> closures;
  runGuarded(result, model.nodeCount(), [&] {
    if (!async) {
      reachSync(model, start, settings, result);
    } else {
      const bdds::Session session(searchSession(model.nodeCount(), settings));
      reachAsync(model, start, settings, result, closures);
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
