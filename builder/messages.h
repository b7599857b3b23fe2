// Every text of the network builder, and the ways a run can stop before its
// end. The texts both filters write are in tree/messages.h; leading and
// trailing blanks are part of the texts. The statuses are in
// builder/exit_status.h.
#pragma once

#include "tree/messages.h"

namespace gatewright {

constexpr const char* kLogFileName = "Gatewright.log";

// The stops of a run. A failed read or write is followed by the system's
// reason in its message.
enum class Stop { LogUnavailable, NotProblems, FirstStage, ReadFailed, WriteFailed, LogWriteFailed };

constexpr const char* messageOf(Stop stop) {
  switch (stop) {
    case Stop::LogUnavailable:
      return "Error creating(opening) output file ...exiting";
    case Stop::NotProblems:
      return " problems with NOT operators ";
    case Stop::FirstStage:
      return " Problems with the first stage ";
    case Stop::ReadFailed:
      return kReadFailed;
    case Stop::WriteFailed:
      return kWriteFailed;
    case Stop::LogWriteFailed:
      return "Error writing output file Gatewright.log: ";
  }
  return "";
}

// Written when NegateAllVar finds a subtree not OR-only that CheckORonly
// found OR-only; the run goes on. Trees that this system builds never do.
constexpr const char* kOrOnlyProblems = " Probles in detecting  only ORs ";

}  // namespace gatewright
