// The one place where a number is read back from a node name.
#include "tree/names.h"

namespace filters {

std::int32_t nodeNumberOf(std::string_view name) {
  std::size_t i = 1;
  const std::size_t n = name.size();
  // White space as isspace knows it in the C locale, without the call.
  while (i < n && (name[i] == ' ' || (name[i] >= '\t' && name[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < n && (name[i] == '+' || name[i] == '-')) {
    negative = name[i] == '-';
    ++i;
  }
  // Accumulate in 64 bits and give up as soon as the value leaves the 32-bit
  // range; the rest of the digits cannot bring it back.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t value = 0;
  for (; i < n && name[i] >= '0' && name[i] <= '9'; ++i) {
    value = value * 10 + (name[i] - '0');
    if (value > limit) return 0;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace filters
