// The pseudo-random numbers of `Gatekit simulate`, written out here so that
// one seed gives the same draws with every compiler and standard library:
// xoshiro256** seeded through splitmix64, and a uniform draw below a bound
// by multiplication with rejection (no modulo bias).
#pragma once

#include <cstdint>

namespace simulation {

class Random {
 public:
  explicit Random(std::uint64_t seed);
  std::uint64_t next();
  // Uniform in [0, bound); bound > 0.
  std::uint64_t below(std::uint64_t bound);
  bool bit() { return (next() >> 63) != 0; }

 private:
  std::uint64_t s_[4];
};

// splitmix64's step: the next value of `state`, mixed.
std::uint64_t splitmix64(std::uint64_t& state);

}  // namespace simulation
