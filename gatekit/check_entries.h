// `Gatekit check --entries INPUT OUTPUT`: proves that, for every input line
// the expression converter accepted, its entry F1 with every N<k> expanded
// computes the line's expression. Called by runCheck.
#pragma once

#include <iosfwd>
#include <string>

// Returns kStatusProven, kStatusDifferent, kStatusBadInput or kStatusUnreadable
// (check_messages.h).
int checkEntries(const std::string& inputPath, const std::string& outputPath, std::ostream& out,
                 std::ostream& err);
