// Runs of a model's dynamics from chosen or drawn states, row by row.
// Under Sync every node takes its function's value at each step, and a run
// stops once it is back at a state it has visited (it has entered its
// attractor) or at a state on a cycle that an earlier run found. Under
// Async each step flips one node, drawn uniformly among those whose
// function disagrees with their value, and a run stops at a steady state.
// Run r draws from its own generator, seeded from the seed and r, so a run
// does not depend on how many runs come before it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "simulation/functions.h"

namespace simulation {

struct RunSettings {
  Update update = Update::Sync;
  std::uint64_t steps = 100;  // the most steps of a run; rows are steps 0..steps
  std::uint64_t runs = 1;
  std::uint64_t seed = 0;
  bool randomStart = false;       // every node drawn; otherwise `start`
  State start;                    // the first state when not drawn
  std::vector<signed char> held;  // node -> 0 or 1 when --fix holds it, -1 otherwise
};

// How a run ended.
struct RunEnd {
  enum class Kind {
    Steps,        // it made every step it was given
    SteadyState,  // no node can change
    Cycle,        // (sync) step `step` is the state of step `since`: a cycle of step - since
    KnownCycle,   // (sync) step `step` lies on the cycle of `cycleLength` that run `since` found
  };
  Kind kind = Kind::Steps;
  std::uint64_t step = 0;  // the last row's step
  std::uint64_t since = 0;
  std::uint64_t cycleLength = 0;
};

// The receiver of the rows: run (from 1), step, the state, and the nodes
// that changed since the run's previous row (every node on a run's first
// row). Returns false to stop every run.
using RowSink = std::function<bool(std::uint64_t run, std::uint64_t step, const State& state,
                                   const std::vector<std::uint32_t>& changed)>;

// The runs; one RunEnd per run made (fewer when the sink stopped them).
std::vector<RunEnd> simulate(const Functions& functions, const RunSettings& settings, const RowSink& sink);

}  // namespace simulation
