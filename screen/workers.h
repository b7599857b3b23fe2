// Runs the rows of a screen in worker processes forked from the caller, each
// with the model already read, and hands the lines back in row order. The
// BDD package is one per process, so processes, not threads, run rows side
// by side; a worker that dies (out of memory, a crash) costs only the row it
// was running, which gets an error or resource status, and a new worker
// takes its place. Called by `Gatekit screen` (gatekit/commands/screen.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/stop.h"
#include "screen/screen.h"

namespace screen {

struct RunSettings {
  unsigned jobs = 1;                        // worker processes
  const runtime::StopFlag* stop = nullptr;  // set to stop: the running rows are dropped
  int wakeFd = -1;  // readable when `stop` was set (a signal handler's pipe); -1: none
  // Seconds a row may take (0: no limit); a worker past it is ended and its
  // row has the status "resource: the time limit of N s".
  unsigned timeLimit = 0;
};

struct RunResult {
  std::uint64_t written = 0;  // rows handed to the sink
  bool stopped = false;       // by RunSettings::stop or by the sink
  // With `stopped`: the first row not handed out, and how many were not.
  std::uint64_t firstNotDone = 0;
  std::uint64_t notDone = 0;
};

// Computes the rows of `range` that `skip` does not name, and hands each
// line to `sink` in ascending order; `sink` returns false to stop. When
// stopped, the rows finished past the first one not done are handed out as
// well, still ascending, so the output stays in row order with gaps that
// --resume fills. `progress` is called after each row handed out.
RunResult runRows(Screen& screen, RowRange range, const std::function<bool(std::uint64_t row)>& skip,
                  const RunSettings& settings,
                  const std::function<bool(std::uint64_t row, const std::string& line)>& sink,
                  const std::function<void()>& progress);

}  // namespace screen
