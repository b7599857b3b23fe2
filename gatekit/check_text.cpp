// File reading and number parsing for the readers of `Gatekit check`.
#include "gatekit/check_text.h"

#include <charconv>
#include <fstream>
#include <ostream>

#include "gatekit/check_messages.h"

// Loads a whole file into one string, cuts it at each '\n' into views, and turns such views into
// numbers. The views point into file.text, so that string must not change while the lines are in
// use, and it is complete before the cutting starts.
bool readTextFile(const std::string& path, TextFile& file) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  file.path = path;
  // in blocks: a tree log of a million nodes is tens of megabytes
  file.text.clear();
  std::vector<char> block(1 << 20);
  // The last block usually comes up short and fails the read, but gcount still counts its bytes;
  // without the second test the tail would be lost.
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
    file.text.append(block.data(), static_cast<std::size_t>(in.gcount()));
  if (in.bad()) return false;
  file.lines.clear();
  const std::string_view all(file.text);
  std::size_t begin = 0;
  while (begin < all.size()) {
    const std::size_t end = all.find('\n', begin);
    if (end == std::string_view::npos) {
      file.lines.push_back(all.substr(begin));
      file.lastLineEnded = false;
      break;
    }
    file.lines.push_back(all.substr(begin, end - begin));
    begin = end + 1;
  }
  return true;
}

namespace {

template <typename Int>
bool readWhole(std::string_view text, Int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it cannot use, so "12x" gives 12 with result.ptr at
  // the x; comparing with end turns it away.
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

bool readUnsigned(std::string_view text, std::uint64_t& value) {
  return !text.empty() && text[0] != '-' && readWhole(text, value);
}

bool readSigned32(std::string_view text, std::int32_t& value) { return readWhole(text, value); }

bool bad(std::ostream& err, const TextFile& file, std::size_t lineNumber, const std::string& what) {
  err << gatecheck::kCheckPrefix << file.path;
  if (lineNumber > 0) err << ':' << lineNumber;
  err << ": " << what << '\n';
  return false;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }
