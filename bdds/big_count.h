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
  // Lowercase hexadecimal digits without a prefix, for readers that take
  // any number of them (Python limits decimal texts to 4,300 digits).
  std::string hexadecimal() const;
  bool operator==(const BigCount& other) const { return limbs_ == other.limbs_; }

 private:
  void trim();
  std::vector<std::uint32_t> limbs_;  // least significant first; no leading zero limbs
};

}  // namespace bdds
