// The AND graph's hash table: linear probing, doubled when half full.
#include "sat/and_graph.h"

#include <utility>

namespace sat {

namespace {

// Bits 32 and up of the product depend on both halves of the key, while its low bits would ignore
// the larger fanin.
std::size_t slotOf(std::uint64_t key, std::size_t mask) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}

}  // namespace

// Variable 0, the constant, takes the first two zeros, so the first input gets literal 2.
AndGraph::AndGraph() : fanins_(2, 0), keys_(1024, 0), gates_(1024, 0) {}

std::uint32_t AndGraph::newInput() {
  const std::uint32_t variable = variableCount();
  fanins_.push_back(0);
  fanins_.push_back(0);
  return 2 * variable;
}

// A slot depends on the mask, so every key is placed anew; keys are distinct and need no
// comparison.
void AndGraph::grow() {
  std::vector<std::uint64_t> keys(keys_.size() * 2, 0);
  std::vector<std::uint32_t> gates(keys.size(), 0);
  const std::size_t mask = keys.size() - 1;
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i] == 0) continue;
    std::size_t slot = slotOf(keys_[i], mask);
    while (keys[slot] != 0) slot = (slot + 1) & mask;
    keys[slot] = keys_[i];
    gates[slot] = gates_[i];
  }
  keys_.swap(keys);
  gates_.swap(gates);
}

std::uint32_t AndGraph::andOf(std::uint32_t a, std::uint32_t b) {
  if (a == b) return a;
  if (a == (b ^ 1u) || a == kFalse || b == kFalse) return kFalse;
  if (a == kTrue) return b;
  if (b == kTrue) return a;
  // Both argument orders give one key; with constants folded above, a > b >= 2, so the key is
  // never the empty mark 0.
  if (a < b) std::swap(a, b);
  // Must precede the probe, whose slot growing would invalidate: with 1024 slots, 512 gates still
  // fit, and the next call grows.
  if (2 * (used_ + 1) > keys_.size()) grow();
  const std::uint64_t key = (std::uint64_t{a} << 32) | b;
  const std::size_t mask = keys_.size() - 1;
  std::size_t slot = slotOf(key, mask);
  for (; keys_[slot] != 0; slot = (slot + 1) & mask)
    if (keys_[slot] == key) return gates_[slot];
  const std::uint32_t gate = 2 * variableCount();
  fanins_.push_back(a);
  fanins_.push_back(b);
  keys_[slot] = key;
  gates_[slot] = gate;
  ++used_;
  return gate;
}

}  // namespace sat
