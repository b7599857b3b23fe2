// How a filter's run stops before its end. Each program keeps one table of
// its stops (builder/exit_status.h, converter/exit_status.h): every row holds
// the message the stop writes and the status it returns, so that the two can
// never drift apart. The rows and statuses both filters share are here.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <string>

#include "tree/messages.h"

namespace filters {

// The statuses both filters give alike.
constexpr int kStatusOk = 0;
constexpr int kStatusLinesRejected = 2;  // a complete run in which the parser rejected lines
constexpr int kStatusIoError = 5;

// What a stop writes, and the status it returns.
struct StopEffect {
  const char* message;
  int status;
};

// A failed read or write of the standard streams; the system's reason
// follows the message.
constexpr StopEffect kReadFailedStop{kReadFailed, kStatusIoError};
constexpr StopEffect kWriteFailedStop{kWriteFailed, kStatusIoError};

template <typename Stop>
struct StopRow {
  Stop stop;
  StopEffect effect;
};

// One row per value of `Stop`, in the enum's order (inOrder checks it).
template <typename Stop, std::size_t N>
struct StopTable {
  std::array<StopRow<Stop>, N> rows;

  constexpr bool inOrder() const {
    for (std::size_t i = 0; i < N; ++i)
      if (static_cast<std::size_t>(rows[i].stop) != i) return false;
    return true;
  }
  constexpr const char* messageOf(Stop stop) const {
    return rows[static_cast<std::size_t>(stop)].effect.message;
  }
  constexpr int statusOf(Stop stop) const { return rows[static_cast<std::size_t>(stop)].effect.status; }
  // Writes the message of `stop` to `err`, followed by `reason` (the system's
  // reason for a failed read or write) and a line end; returns its status.
  int stopRun(std::ostream& err, Stop stop, const std::string& reason = std::string()) const {
    err << messageOf(stop) << reason << std::endl;
    return statusOf(stop);
  }
};

}  // namespace filters
