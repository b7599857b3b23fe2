// The pieces that the message catalogues of Gatekit share: how a quoted word
// is written, the end of a line as a reader names it, and the message of a
// file that could not be read to its end.
#pragma once

#include <string>
#include <string_view>

namespace msg {

inline std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// What a reader found where a line ends too early.
inline const char* endOfLine() { return "the end of the line"; }

// `what` is "the input", "the map", "the report" or "the log".
inline std::string readError(const char* what) {
  return std::string("read error: ") + what + " could not be read to its end";
}

}  // namespace msg
