// Trap spaces of a Boolean model: subspaces (each node fixed at 0 or 1, or
// free) that no update of a node's function can leave. Lists the minimal
// ones, or the maximal ones other than the whole space, of the model's own
// functions, one at a time in a fixed order, handing each to a callback as
// soon as it is known. Called by `Gatekit trapspaces` and by the other
// analyses that start from where a model's dynamics end up.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "model/model.h"
#include "model/state.h"
#include "runtime/stop.h"

namespace trapspaces {

// Each node fixed at 0 or 1, or model::kFree ('*' in the order below).
using Subspace = model::Subspace;

enum class Kind {
  Minimal,  // no other trap space inside; pairwise disjoint
  Maximal,  // no larger trap space other than the whole space contains it
};

// A model's trap-space clauses written once, for the listings of the same
// model with some nodes held at a value (the rows of a screen): a held
// node's own clauses give way to its constant, the other nodes' are taken
// as they were written. The caller owns it; a listing only reads it.
struct Encoding {
  std::vector<std::uint32_t> functions;  // each node's function when encoded
  std::vector<int> clauses;              // each ended by 0
};

// Writes the clauses of `model` into `encoding`; false when `stop` ended it
// first. Uses BuDDy, as a listing does.
bool encodeOnce(const model::BooleanModel& model, Encoding& encoding, const std::atomic<bool>* stop);

struct Options {
  Kind kind = Kind::Minimal;
  std::uint64_t limit = 0;  // stop after this many; 0: all of them
  // Set from any thread to end the listing; checked between solver calls and
  // inside them, so the listing returns within a fraction of a second.
  const std::atomic<bool>* stop = nullptr;
  // Clauses written before for a model that differs from the one listed at
  // most in nodes whose function is now a constant; null, or another
  // model: the clauses are written for this listing.
  const Encoding* encoding = nullptr;
};

struct Result {
  std::uint64_t found = 0;
  // Complete: every one was listed; Limit: the sink or Options::limit ended
  // the listing; Stopped: Options::stop did.
  runtime::Outcome outcome = runtime::Outcome::Complete;
};

// Hands every trap space of `kind` to `sink`, which returns false to stop.
// Minimal ones come in lexicographic order with 0 before 1 before '*', the
// first node most significant; maximal ones in the same order with '*'
// first, then 0, then 1. The same model always gives the same lines in the
// same order. Uses BuDDy, which is one global package: do not run two
// listings at once.
Result listTrapSpaces(const model::BooleanModel& model, const Options& options,
                      const std::function<bool(const Subspace&)>& sink);

// A lower bound on the number of minimal trap spaces, without a search:
// 2^k for the k nodes whose function is their own value (free inputs).
// Each valuation u of those nodes fixes a trap space (the others free),
// which holds a minimal one with those nodes at u; the minimal ones of two
// valuations differ. UINT64_MAX from k = 64 on.
std::uint64_t minimalTrapSpacesAtLeast(const model::BooleanModel& model);

}  // namespace trapspaces
