// Number parsing over views of the programs' outputs.
#include "results/numbers.h"

#include <charconv>
#include <system_error>

namespace results {

namespace {

template <typename Int>
bool readWhole(std::string_view text, Int& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // Both tests are needed: "12a" yields 12 without an error but stops short of the end, while a
  // number too large reaches the end with an error.
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

bool readUnsigned(std::string_view text, std::uint64_t& value) {
  return !text.empty() && text[0] != '-' && readWhole(text, value);
}

// from_chars accepts a '-' for signed types but no '+'.
bool readSigned32(std::string_view text, std::int32_t& value) { return readWhole(text, value); }

}  // namespace results
