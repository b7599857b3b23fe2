// `Gatekit check NETWORK REPORT LOG`: proves that the network builder's
// report and tree log compute the network it read. Called by runCheck.
#pragma once

#include <iosfwd>
#include <string>

// Returns kStatusProven, kStatusDifferent, kStatusBadInput or kStatusUnreadable
// (check_messages.h).
int checkNetwork(const std::string& networkPath, const std::string& reportPath,
                 const std::string& logPath, std::ostream& out, std::ostream& err);
