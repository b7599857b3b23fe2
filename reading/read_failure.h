// What a reader of Gatekit's inputs reports when it turns a file away: which
// kind of failure it is, where, and the message. Every reader of models, maps
// and the programs' outputs returns one; the commands turn the kind into the
// exit status and write the located message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace reading {

enum class FailureKind : std::uint8_t {
  Malformed,   // the text breaks its format's rules, or does not fit the other files
  Unreadable,  // the file could not be read to its end
};

struct ReadFailure {
  FailureKind kind = FailureKind::Malformed;
  // The file as the user named it. Readers of a whole text fill it in; for a
  // reader of a stream, which does not know the name, the caller does.
  std::string file;
  std::size_t line = 0;    // 1-based; 0 when the failure concerns the file as a whole
  std::size_t column = 0;  // 1-based byte column; 0 when the failure has no column
  std::string message;
};

// "FILE:LINE:COLUMN: message", leaving out the line and column when they are 0,
// escaped (msg::escaped).
std::string locate(const ReadFailure& failure);

}  // namespace reading
