// All attractors of a model, exactly. Under Sync they are the fixed points
// and the cycles of the deterministic state graph; under Async (one node
// flips at a time, in any order) the terminal strongly connected components
// of the state graph. Each is found once, and none is missed.
//
// Under Async the minimal trap spaces come first: each holds one attractor
// at least, and each is proven to hold exactly the ones listed; then the
// attractors outside all of them are looked for in the nested trap spaces
// (attractors/succession.cpp). Under Sync, and where that search would
// outgrow its bounds, the state space is cut down instead: a node whose
// function is a constant (given the nodes fixed so far) takes that value in
// every attractor, and a node whose function is its own value never
// changes, so each of its values is a space of its own. Repeating both
// gives a tree of trap spaces whose leaves hold every attractor; within a
// leaf the search is symbolic saturation.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/state.h"
#include "runtime/stop.h"
#include "simulation/functions.h"

namespace attractors {

using model::Subspace;
using simulation::State;
using simulation::Update;

// Attractor::size of an asynchronous attractor whose states were not
// counted, because counting them would cost far more than proving it
// (Settings::exactSizes counts every one).
inline constexpr const char* kUncountedSize = "uncounted";

struct Attractor {
  // Its states when it has at most Settings::maxStates of them: in the order
  // the cycle visits them from the smallest (Sync), or sorted (Async).
  std::vector<State> states;
  // Its smallest enclosing subspace: per node 0 or 1 where every state
  // agrees, model::kFree where they differ.
  model::Subspace subspace;
  // The exact number of its states, in decimal; or kUncountedSize, and
  // then `subspace` is the minimal trap space that holds it, `states` is
  // empty, `count` is 0 and `smallest` is one of its states.
  std::string size;
  std::uint64_t count = 0;  // the same, saturated at 2^64 - 1
  State smallest;           // its smallest state (the first column most significant)
  // Async, once Result::trapSpacesChecked: no minimal trap space holds it.
  bool outsideMinimalTrapSpaces = false;
  // Async, once Result::trapSpacesChecked: the minimal trap space that
  // holds it, or empty when it lies outside every one.
  model::Subspace trapSpace;
};

// Complete: every attractor; Limit: stopped at Settings::limit attractors;
// Stopped: by Settings::stop; ResourceLimit: stopped at a resource limit,
// and more attractors may exist.
using Outcome = runtime::Outcome;

// How far a search went: the leaves of the tree of trap spaces searched
// whole, the branches of the tree still open above them, and (Async with
// a limit) the minimal trap spaces listed and searched.
struct Progress {
  std::uint64_t leaves = 0;
  std::uint64_t openBranches = 0;
  std::size_t trapSpaces = 0;
  std::size_t trapSpacesSearched = 0;
  std::size_t attractors = 0;  // found so far
};

struct Settings {
  Update update = Update::Sync;
  std::uint64_t limit = 0;         // 0: every attractor
  std::uint64_t maxStates = 1000;  // larger attractors come as their subspace only
  int nodeLimit = 1 << 23;         // BDD nodes at most
  // Async: count the states of every attractor, however long that takes
  // (see kUncountedSize).
  bool exactSizes = false;
  // Async: the saturation over the leaves of the percolation tree alone,
  // instead of the search by trap spaces; the second method of the tests.
  bool saturationOnly = false;
  // Sync: the longest trajectory followed to its cycle, and the longest cycle.
  std::uint64_t maxSteps = std::uint64_t{1} << 26;
  std::uint64_t maxCycle = std::uint64_t{1} << 20;
  // Set from any thread to end the search: polled in its loops and at every
  // garbage collection of the BDDs, so that it ends within a fraction of a
  // second with the attractors found so far.
  const runtime::StopFlag* stop = nullptr;
  // Called with each attractor as soon as its place in the listing is
  // final, in the listing's order (Result::attractors holds it too): under
  // Async with a limit, as each of the first minimal trap spaces is
  // searched. The rest are known at the end.
  std::function<void(const Attractor&)> proven;
  // Called after each leaf (or minimal trap space) searched, with the
  // counts so far, for a progress line; from the searching thread.
  std::function<void(const Progress&)> progress;
};

struct Result {
  // Sync: ordered by their smallest states. Async: first those inside a
  // minimal trap space, by that space in the order trapspaces/ lists them
  // (0 before 1 before '*', the first node most significant) and within
  // one space by their smallest states; then those outside every minimal
  // trap space, by their smallest states. With Settings::limit, the first
  // `limit` of that order.
  std::vector<Attractor> attractors;
  Outcome outcome = Outcome::Complete;
  std::string limitReached;  // with ResourceLimit: which limit, for the user
  // Async, unless the search stopped at a resource limit: every attractor
  // knows its minimal trap space, or that it lies outside all of them.
  bool trapSpacesChecked = false;
  // How far it went, for the message of a search that was stopped.
  Progress progress;
};

Result findAttractors(const model::BooleanModel& model, const Settings& settings);

// The attractors that `start` reaches (attractors/reach.cpp): under Sync
// the one its trajectory enters, under Async every one reachable from it,
// in the order of findAttractors and with what it tells of each.
// Settings::proven and Settings::progress are not called.
Result reachableAttractors(const model::BooleanModel& model, const State& start, const Settings& settings);

}  // namespace attractors
