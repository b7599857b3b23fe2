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
  std::vector<bdd> canFlip(nodes);  // the states where the node disagrees with its function
  for (std::size_t node = 0; node < nodes; ++node)
    canFlip[node] = bdd_apply(bdd_ithvar(static_cast<int>(node)), functions[node], bddop_xor);
  const auto flipped = [&](const bdd& set, std::size_t node) {
    const int var = static_cast<int>(node);
    return bdd_ite(bdd_ithvar(var), bdd_restrict(set, bdd_nithvar(var)), bdd_restrict(set, bdd_ithvar(var)));
  };
  // Saturation, as in findAttractors: the flips of the last nodes to a
  // fixed point first, then one node more at a time.
  const auto saturate = [&](bdd reached, const auto& step) {
    for (std::size_t low = nodes; low-- > 0;)
      for (bool grew = true; grew;) {
        runtime::pollStop(settings.stop);
        grew = false;
        for (std::size_t node = low; node < nodes; ++node) {
          const bdd more = step(reached, node);
          if ((more & !reached) == bddfalse) continue;
          reached |= more;
          grew = true;
        }
      }
    return reached;
  };
  const auto forward = [&](const bdd& from) {
    return saturate(from,
                    [&](const bdd& set, std::size_t node) { return flipped(set & canFlip[node], node); });
  };
  const auto backward = [&](const bdd& from, const bdd& within) {
    return saturate(
        from, [&](const bdd& set, std::size_t node) { return canFlip[node] & flipped(set, node) & within; });
  };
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

// The trap spaces' listing order: 0 before 1 before free, the first node
// most significant.
bool listedBefore(const Subspace& a, const Subspace& b) {
  const auto rank = [](signed char value) { return value == model::kFree ? 2 : value; };
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
    if (a[k] != b[k]) return rank(a[k]) < rank(b[k]);
  return a.size() < b.size();
}

}  // namespace

Result reachableAttractors(const model::BooleanModel& model, const State& start, const Settings& settings) {
  Result result;
  const bool async = settings.update == Update::Async;
  const long nodes = static_cast<long>(model.nodeCount());
  std::vector<Subspace> closures;
  try {
    if (!async) {
      reachSync(model, start, settings, result);
    } else {
      if (nodes + 3 * nodes + 4 > bdds::kMostVariables) throw bdds::TooManyVariables();
      bdds::SessionOptions options;
      options.nodeLimit = settings.nodeLimit;
      options.stop = settings.stop;
      options.variables = std::max<int>(1, static_cast<int>(nodes));
      options.spareVariables = static_cast<int>(3 * nodes + 4);
      const bdds::Session session(options);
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
  result.trapSpacesChecked = async && result.outcome == Outcome::Complete;
  if (!result.trapSpacesChecked)
    for (Attractor& attractor : result.attractors) {
      attractor.trapSpace.clear();
      attractor.outsideMinimalTrapSpaces = false;
    }
  std::sort(result.attractors.begin(), result.attractors.end(), [&](const Attractor& a, const Attractor& b) {
    if (async && a.trapSpace != b.trapSpace) {
      if (a.trapSpace.empty() || b.trapSpace.empty()) return b.trapSpace.empty();
      return listedBefore(a.trapSpace, b.trapSpace);
    }
    return a.smallest < b.smallest;
  });
  if (settings.limit != 0 && result.attractors.size() >= settings.limit) {
    result.attractors.resize(settings.limit);
    if (result.outcome == Outcome::Complete) result.outcome = Outcome::Limit;
  }
  result.progress.attractors = result.attractors.size();
  return result;
}

}  // namespace attractors
