// A structurally hashed graph of two-input AND gates, with constant folding:
// a gate over the same two literals is made once, and gates with a constant
// or with equal or opposite fanins are not made at all. The AIGER export
// writes it as it is; the check builds both sides of a proof into one, so
// that functions built the same way become the same literal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sat {

// Literals as AIGER writes them: 2 * variable + complement. Variable 0 is the
// constant: literal 0 is false, literal 1 true. Variables are numbered in the
// order they are made, inputs and gates alike, so a gate's fanins are always
// smaller than its own literal.
class AndGraph {
 public:
  static constexpr std::uint32_t kFalse = 0;
  static constexpr std::uint32_t kTrue = 1;

  AndGraph();

  // A new variable that is no gate (an input or a latch); its positive literal.
  std::uint32_t newInput();
  std::uint32_t andOf(std::uint32_t a, std::uint32_t b);

  // Variables made so far, the constant included.
  std::uint32_t variableCount() const { return static_cast<std::uint32_t>(fanins_.size() / 2); }
  bool isGate(std::uint32_t variable) const { return fanins_[2 * variable] != 0; }
  // A gate's fanins, the larger first (inputs and the constant have none).
  std::uint32_t larger(std::uint32_t variable) const { return fanins_[2 * variable]; }
  std::uint32_t smaller(std::uint32_t variable) const { return fanins_[2 * variable + 1]; }

 private:
  void grow();

  // By variable: its two fanins, 0 and 0 for a variable that is no gate (a
  // gate's larger fanin is never a constant).
  std::vector<std::uint32_t> fanins_;
  // Open addressing over a power-of-two array kept at most half full, from
  // the fanin pair (never 0) to the gate's literal: a network of millions of
  // gates looks each up with one cache miss, where a node-based map spends
  // most of the time in the allocator.
  std::vector<std::uint64_t> keys_;
  std::vector<std::uint32_t> gates_;
  std::size_t used_ = 0;
};

}  // namespace sat
