// The pieces that the message catalogues of Gatekit share: how a byte of a
// file shows in a message, how a quoted word is written, the end of a line as
// a reader names it, and the message of a file that could not be read to its
// end.
#pragma once

#include <string>
#include <string_view>

namespace reading {

namespace msg {

// `text` with every byte outside printable ASCII written as an escape (\t,
// \r, \n, \x00 ... \xFF), so that a message never carries a raw control
// character or a stray byte of a broken UTF-8 sequence to the terminal.
inline std::string escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F)
      shown += c;
    else if (c == '\t')
      shown += "\\t";
    else if (c == '\r')
      shown += "\\r";
    else if (c == '\n')
      shown += "\\n";
    else
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
  }
  return shown;
}

inline std::string quoted(std::string_view text) { return "'" + escaped(text) + "'"; }

// The UTF-8 byte-order mark, skipped at the start of a model or a map.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a reader found where a line ends too early.
inline const char* endOfLine() { return "the end of the line"; }

// `what` is "the input", "the map", "the report" or "the log".
inline std::string readError(const char* what) {
  return std::string("read error: ") + what + " could not be read to its end";
}

}  // namespace msg

}  // namespace reading
