// Reading node numbers back from names.
#include <gtest/gtest.h>

#include "tree/names.h"

// Checks nodeNumberOf against a table of names: whatever the first character is, the rest may
// start with a space or sign, and text without digits there gives 0.
TEST(NodeNumberOf, DropsTheFirstCharacterAndReadsADecimalNumber) {
  const struct {
    const char* name;
    // Out-of-range numbers expect 0, neither clamped nor wrapped: 4294967297 cut to 32 bits would
    // give 1.
    std::int32_t expected;
  } cases[] = {
      {"x12", 12},
      {"s12", 12},
      {"y012", 12},
      {"x 7", 7},
      {"x+5", 5},
      {"x-3", -3},
      {"x12ab", 12},
      {"ab", 0},
      {"1", 0},
      {"x", 0},
      {"N2", 2},
      {"x2147483647", 2147483647},
      {"x-2147483648", -2147483647 - 1},
      {"x2147483648", 0},
      {"x4294967297", 0},
      {"x99999999999999999999999", 0},
      {"x-2147483649", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filters::nodeNumberOf(c.name), c.expected);
  }
}
