// An unsigned integer of any size, for exact numbers of states that a BDD
// holds (a model with 220 free inputs can have 2^220 steady states). Only
// what counting needs: sums, products, doubling and the decimal text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bdds {

class BigCount {
 public:
  BigCount() = default;
  explicit BigCount(std::uint64_t value);

  bool isZero() const { return limbs_.empty(); }
  BigCount& operator+=(const BigCount& other);
  BigCount& operator*=(const BigCount& other);
  // Multiplies by 2^bits.
  BigCount& shiftLeft(std::size_t bits);
  std::string decimal() const;
  // Base 16, lower case, without a prefix: Python reads it back into an int
  // at any length, where a decimal text past 4,300 digits is refused.
  std::string hexadecimal() const;
  bool operator==(const BigCount& other) const { return limbs_ == other.limbs_; }

 private:
  void trim();
  std::vector<std::uint32_t> limbs_;  // least significant first; no leading zero limbs
};

}  // namespace bdds
