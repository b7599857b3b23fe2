// Lists the steady states of an AND-NOT network, in lexicographic order of
// the model's columns (0 before 1, the first column most significant), each
// handed out as soon as it is found. Called by `Gatekit fixpoints`.
#pragma once

#include <cstdint>
#include <functional>

#include "fixpoints/network.h"
#include "fixpoints/stop.h"

namespace fixpoints {

struct EnumerationResult {
  std::uint64_t found = 0;
  // Complete: every steady state was listed; Limit: `limit` or the sink
  // ended the listing with more left; Stopped: the stop flag did.
  runtime::Outcome outcome = runtime::Outcome::Complete;
};

// How the states are found: by default the solver lists the first few
// hundred and BDDs (fixpoints/bdd_listing.h) the rest where they fit, the
// solver otherwise; the other two are for the tests.
enum class ListingMethod { Mixed, Solver, Bdds };

// What becomes of the solver when the listing ends: freed, or, for a program
// that ends right after, kept to the end of the process (the last one only).
// Freeing a large network's millions of clauses one by one takes longer
// than finding its first state.
enum class SolverMemory { Freed, KeptToExit };

// Hands every steady state, in order, to `sink`, which returns false to stop.
// Stops after `limit` states when `limit` is not 0, and soon after `stop`
// is set (fixpoints/stop.h), with the states handed out so far. Listings may run on several threads at
// once: the BDDs are one package for the process, which a listing gives up
// to a thread that waits for it and goes on with the solver.
EnumerationResult enumerateSteadyStates(const Network& network, std::uint64_t limit,
                                        const std::function<bool(const State&)>& sink,
                                        ListingMethod method = ListingMethod::Mixed,
                                        SolverMemory memory = SolverMemory::Freed,
                                        const StopFlag* stop = nullptr);

}  // namespace fixpoints
