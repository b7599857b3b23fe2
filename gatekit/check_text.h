// Whole files in memory, cut into lines the way std::getline reads them (a
// last line without a line end counts, nothing follows a final line end), for
// the readers of `Gatekit check`. Keeping the text lets a difference be shown
// with the lines as written.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

struct TextFile {
  std::string path;
  std::string text;                     // the whole file
  std::vector<std::string_view> lines;  // views into text, without line ends
  bool lastLineEnded = true;            // false when the last line has no line end
};

// Reads `path` into `file`; false when it cannot be read.
bool readTextFile(const std::string& path, TextFile& file);

// Plain decimal numbers: digits only (with one leading '-' for the signed
// form), nothing else around them. False when `text` is not such a number or
// does not fit.
bool readUnsigned(std::string_view text, std::uint64_t& value);
bool readSigned32(std::string_view text, std::int32_t& value);

// Writes "<prefix><path>[:<line>]: <what>" on `err` for a file the check
// cannot accept, and returns false for the caller to pass on. Line 0 names
// the file as a whole.
bool bad(std::ostream& err, const TextFile& file, std::size_t lineNumber, const std::string& what);

// `text` between single quotes, for messages.
std::string quoted(std::string_view text);
