// Schoolbook arithmetic on 32-bit limbs: the counts have a few hundred bits
// at most, so nothing cleverer pays off.
#include "bdds/big_count.h"

#include <algorithm>

namespace bdds {

// Splits the value into limbs, low half first. Zero yields an empty list, the only form that
// isZero accepts; 2^32 yields {0, 1}.
BigCount::BigCount(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
}

void BigCount::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

// No trim is needed: if the top limb wraps to 0, the carry is 1 and becomes the new top limb.
BigCount& BigCount::operator+=(const BigCount& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint64_t sum =
        std::uint64_t{limbs_[i]} + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
    limbs_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  return *this;
}

BigCount& BigCount::operator*=(const BigCount& other) {
  // The result goes to a separate vector because the limbs of both factors are read until the last
  // row, also when `other` is this same number.
  std::vector<std::uint32_t> product(limbs_.size() + other.limbs_.size(), 0);
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
      // Cannot overflow: (2^32-1)^2 + 2*(2^32-1) is exactly 2^64-1.
      const std::uint64_t cell = std::uint64_t{limbs_[i]} * other.limbs_[j] + product[i + j] + carry;
      product[i + j] = static_cast<std::uint32_t>(cell);
      carry = cell >> 32;
    }
    // Earlier rows ended one limb lower, so this cell is still 0 and can be assigned rather than
    // added to.
    product[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
  }
  limbs_.swap(product);
  // The top limb may be unused, and a zero factor leaves only zero limbs or none.
  trim();
  return *this;
}

BigCount& BigCount::shiftLeft(std::size_t bits) {
  // Zero must stay empty; the insertion below would give it zero limbs.
  if (isZero()) return *this;
  const std::size_t whole = bits / 32;
  const unsigned part = static_cast<unsigned>(bits % 32);
  // With part 0 the carry would shift a 32-bit limb by 32, which is undefined. A shift by 35 gives
  // whole 1 and part 3.
  if (part != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - part);
      limb = (limb << part) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  limbs_.insert(limbs_.begin(), whole, 0);
  return *this;
}

std::string BigCount::decimal() const {
  if (isZero()) return "0";
  // Divide by 10^9 repeatedly; each remainder gives nine digits.
  std::vector<std::uint32_t> rest = limbs_;
  std::vector<std::uint32_t> groups;
  while (!rest.empty()) {
    std::uint64_t remainder = 0;
    for (std::size_t i = rest.size(); i-- > 0;) {
      // The remainder is below 10^9, so the quotient fits in 32 bits.
      const std::uint64_t cell = (remainder << 32) | rest[i];
      rest[i] = static_cast<std::uint32_t>(cell / 1000000000u);
      remainder = cell % 1000000000u;
    }
    groups.push_back(static_cast<std::uint32_t>(remainder));
    while (!rest.empty() && rest.back() == 0) rest.pop_back();
  }
  std::string text = std::to_string(groups.back());
  // Groups lie least significant first, and all but the top one are padded to nine digits:
  // 1000000005 has groups {5, 1} and prints as 1 followed by 000000005.
  for (std::size_t i = groups.size() - 1; i-- > 0;) {
    const std::string digits = std::to_string(groups[i]);
    text.append(9 - digits.size(), '0');
    text += digits;
  }
  return text;
}

std::string BigCount::hexadecimal() const {
  if (isZero()) return "0";
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(limbs_.size() * 8);
  for (std::size_t i = limbs_.size(); i-- > 0;)
    for (int shift = 28; shift >= 0; shift -= 4) {
      const char digit = kDigits[(limbs_[i] >> shift) & 0xfu];
      if (text.empty() && digit == '0') continue;  // the leading zeros of the top limb
      text += digit;
    }
  return text;
}

}  // namespace bdds
