// Every text of the network builder. The texts both filters write are in
// tree/messages.h; leading and trailing blanks are part of the texts. Which
// stop writes which text, with which status, is the table in
// builder/exit_status.h.
#pragma once

#include "tree/messages.h"

namespace gatewright {

inline constexpr char kLogFileName[] = "Gatewright.log";

constexpr const char* kLogUnavailable = "Error creating(opening) output file ...exiting";
constexpr const char* kNotProblems = " problems with NOT operators ";
constexpr const char* kFirstStage = " Problems with the first stage ";
// Followed by the system's reason.
inline constexpr auto kLogWriteFailed = filters::joinTexts("Error writing output file ", kLogFileName, ": ");

// Written when NegateAllVar finds a subtree not OR-only that CheckORonly
// found OR-only; the run goes on. Trees that this system builds never do.
constexpr const char* kOrOnlyProblems = " Probles in detecting  only ORs ";

}  // namespace gatewright
