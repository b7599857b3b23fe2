// What every attractor search of attractors/ shares around its work: the
// BDD session it opens (one variable per node, and the spare ones that
// composition needs), the translation of a resource limit or a stop into
// the Result's outcome, and the listing's order. findAttractors,
// reachableAttractors and the trap-space-first search call it.
#pragma once

#include <exception>
#include <string>

#include "attractors/attractors.h"
#include "bdds/session.h"

namespace attractors {

// Thrown by a search that reached one of its own bounds; Result::outcome
// and Result::limitReached are set before.
struct ResourceStop {};

// The session of a search over `nodes` variables. Variable k is node k.
// BuDDy sizes its stack of temporary results by the number of variables,
// and composition (an if-then-else inside each step, a negation inside
// that) needs three times what the plain operations do: spare variables,
// never used, make the room. Throws bdds::TooManyVariables when they do not fit.
bdds::SessionOptions searchSession(std::size_t nodes, const Settings& settings);

// Runs `search`, and turns what it throws (a stop, a full node table, too
// many variables, a ResourceStop) into the outcome of `result`.
template <class Search>
void runGuarded(Result& result, std::size_t nodes, const Search& search);

// Whether state `a` comes before `b`, the first node most significant: as
// `a < b`, byte by byte at once, since the values are 0 and 1. A listing
// of millions of attractors is sorted in a fraction of the time.
bool smallerState(const State& a, const State& b);

// Whether minimal trap space `a` comes before `b` in trapspaces' order: 0
// before 1 before '*', the first node most significant.
bool listedBefore(const Subspace& a, const Subspace& b);

// Puts the attractors in the listing's order (attractors.h, Result), keeps
// the first `limit` (0: all), and tells where each lies only when the
// search was complete.
void finishListing(Result& result, bool async, std::uint64_t limit);

// The message of a limit on the BDD variables.
std::string tooManyVariables(std::size_t nodes);

template <class Search>
void runGuarded(Result& result, std::size_t nodes, const Search& search) {
  try {
    search();
  } catch (const ResourceStop&) {
  } catch (const runtime::Stopped&) {
    result.outcome = Outcome::Stopped;
  } catch (const bdds::TableFull& full) {
    result.outcome = Outcome::ResourceLimit;
    result.limitReached = full.memory ? "the memory the BDDs may take" : "the BDD node limit";
  } catch (const bdds::TooManyVariables&) {
    result.outcome = Outcome::ResourceLimit;
    result.limitReached = tooManyVariables(nodes);
  }
}

}  // namespace attractors
