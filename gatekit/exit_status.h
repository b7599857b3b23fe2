// The exit statuses of every Gatekit command, in one place for main and the
// commands, and how the commands pick them from what their steps and
// libraries report (a Failure, a FailureKind, a CheckOutcome). Exhausted memory ends the process with
// kStatusOutOfMemory from runtime/large_stack.h.
#pragma once

#include "check/check.h"
#include "reading/read_failure.h"

namespace gatekit {

// Import, export and convert.
constexpr int kStatusOk = 0;
constexpr int kStatusBadInput = 1;  // a model, report, log or map that is malformed or does not fit

// Convert: Gatewright's step, run in-process, did not build the network.
constexpr int kStatusBuildFailed = 4;

// Attractors: the search stopped at a resource limit, and what it wrote is
// a part of the answer only.
constexpr int kStatusIncomplete = 5;

// Check.
constexpr int kStatusProven = 0;
constexpr int kStatusDifferent = 1;  // a difference found, or a reference taken over
constexpr int kStatusRefused = 2;    // a malformed or inconsistent report, log or entry list

// Every command.
constexpr int kStatusUsage = 2;  // wrong command line, or an output that is one of the inputs
constexpr int kStatusIo = 3;     // a file that cannot be opened or read, or a failed write

// What a step (gatekit/model_step.h, gatekit/network_step.h) reports once it
// has written its message: the kind of failure, which the commands turn
// into their exit status and the Python module into its exception.
enum class Failure {
  None,
  Malformed,    // a model, report, log or map that a reader turned away
  Usage,        // a name that is no node, an output that is an input
  Unreadable,   // a file that cannot be opened or read
  BuildFailed,  // the in-process Gatewright step or the reading of its outputs
};

constexpr int statusOf(Failure failure) {
  switch (failure) {
    case Failure::None:
      return kStatusOk;
    case Failure::Malformed:
      return kStatusBadInput;
    case Failure::Usage:
      return kStatusUsage;
    case Failure::Unreadable:
      return kStatusIo;
    case Failure::BuildFailed:
      return kStatusBuildFailed;
  }
  return kStatusBuildFailed;
}

// A step's result. It converts to its exit status, so that a caller that
// only passes the status on (`if (status != kStatusOk) return status;`)
// needs no mapping of its own.
class StepOutcome {
 public:
  constexpr StepOutcome(Failure failure = Failure::None)
      : failure_(failure) {}  // NOLINT: a failure is an outcome
  constexpr Failure failure() const { return failure_; }
  constexpr bool ok() const { return failure_ == Failure::None; }
  constexpr operator int() const { return statusOf(failure_); }  // NOLINT: the exit status

 private:
  Failure failure_;
};

// Import's and export's status for a file that a reader turned away.
constexpr int statusOf(reading::FailureKind kind) {
  return kind == reading::FailureKind::Unreadable ? kStatusIo : kStatusBadInput;
}

constexpr int statusOf(check::CheckOutcome outcome) {
  switch (outcome) {
    case check::CheckOutcome::Proven:
      return kStatusProven;
    case check::CheckOutcome::Different:
      return kStatusDifferent;
    case check::CheckOutcome::Refused:
      return kStatusRefused;
  }
  return kStatusRefused;
}

}  // namespace gatekit
