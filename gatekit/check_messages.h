// Every text and exit status of `Gatekit check`. Errors go to standard error
// behind kCheckPrefix; the verdict and the differences go to standard output.
#pragma once

#include <cstddef>

namespace gatecheck {

constexpr int kStatusProven = 0;
constexpr int kStatusDifferent = 1;
constexpr int kStatusBadInput = 2;
constexpr int kStatusUnreadable = 3;  // a file that cannot be opened or read

// How many differing nodes (or lines) are shown before the search stops.
constexpr std::size_t kMaxDifferences = 20;

// How many miters one solver takes at a time: small enough that every solve
// stays local, large enough that making solvers costs little.
constexpr std::size_t kBatchSize = 100;

constexpr const char* kCheckPrefix = "Gatekit check: ";
constexpr const char* kUsage =
    "usage: Gatekit check NETWORK REPORT LOG\n"
    "       Gatekit check --entries INPUT OUTPUT\n";
constexpr const char* kCannotRead = "cannot read ";
constexpr const char* kStopMessage = "There is not variable after NOT ";
constexpr const char* kMoreDifferences = "more differences were not searched for\n";

}  // namespace gatecheck
