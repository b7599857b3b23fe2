// One pass over the appended nodes in dependency order (appendedOrder), so
// that every literal's gate is settled before the gates that read it: a
// gate's key is its sorted set of literals, each (gate, complemented) packed
// into one number. The keys of the gates found so far sit end to end in one
// array, found through an open-addressing table of their hashes, so that a
// million gates cost no allocation each.
#include "export/shared_gates.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace exporting {

namespace {

class GateTable {
 public:
  explicit GateTable(std::size_t gates) {
    std::size_t size = 16;
    while (size < 2 * gates) size *= 2;
    slots_.assign(size, kEmpty);
  }

  // The gate whose key is `key`; `node` becomes it when there is none yet.
  std::uint32_t find(const std::vector<std::uint64_t>& key, std::uint32_t node) {
    const std::uint64_t hash = hashOf(key);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t entry = slots_[slot];
      if (entry == kEmpty) {
        slots_[slot] = (std::uint64_t{tag} << 32) | gates_.size();
        gates_.push_back({node, static_cast<std::uint32_t>(key.size()), keys_.size()});
        keys_.insert(keys_.end(), key.begin(), key.end());
        return node;
      }
      if (entry >> 32 != tag) continue;
      const Gate& gate = gates_[entry & 0xffffffffu];
      if (gate.size == key.size() && std::equal(key.begin(), key.end(), keys_.begin() + gate.first))
        return gate.node;
    }
  }

 private:
  // A slot holds the upper half of its key's hash, then the gate's index.
  static constexpr std::uint64_t kEmpty = UINT64_MAX;
  struct Gate {
    std::uint32_t node;
    std::uint32_t size;
    std::size_t first;  // its key: keys_[first, first + size)
  };

  static std::uint64_t hashOf(const std::vector<std::uint64_t>& key) {
    std::uint64_t hash = 0x9e3779b97f4a7c15u ^ key.size();
    for (const std::uint64_t word : key) hash = (hash ^ word) * 0x100000001b3u;
    return hash ^ (hash >> 29);
  }

  std::vector<std::uint64_t> slots_;
  std::vector<Gate> gates_;
  std::vector<std::uint64_t> keys_;
};

}  // namespace

const results::AndNotNetwork& shareGates(const results::AndNotNetwork& network,
                                         results::AndNotNetwork& shared) {
  const std::size_t nodes = network.nodeCount();
  // gateOf[j]: the first node, in dependency order, of the gate that j is.
  std::vector<std::uint32_t> gateOf(nodes);
  for (std::size_t j = 0; j < nodes; ++j) gateOf[j] = static_cast<std::uint32_t>(j);
  GateTable gates(network.appendedOrder.size());
  std::vector<std::uint64_t> key;
  bool merged = false;
  for (const std::uint32_t node : network.appendedOrder) {
    key.clear();
    for (const results::AndNotLiteral* l = network.literalsBegin(node); l != network.literalsEnd(node); ++l)
      key.push_back((std::uint64_t{gateOf[l->node]} << 1) | (l->complemented ? 1u : 0u));
    std::sort(key.begin(), key.end());
    key.erase(std::unique(key.begin(), key.end()), key.end());
    gateOf[node] = gates.find(key, node);
    merged = merged || gateOf[node] != node;
  }
  if (!merged) return network;
  // Each gate is written as its lowest-numbered node; the nodes written are
  // renumbered in order.
  std::vector<std::uint32_t> writtenAs(nodes);
  for (std::size_t j = nodes; j-- > 0;) writtenAs[gateOf[j]] = static_cast<std::uint32_t>(j);
  std::vector<std::uint32_t> number(nodes, 0);
  std::uint32_t written = 0;
  auto isWritten = [&](std::size_t j) { return writtenAs[gateOf[j]] == j; };
  for (std::size_t j = 0; j < nodes; ++j)
    if (isWritten(j)) number[j] = written++;

  shared = results::AndNotNetwork();
  shared.initialCount = network.initialCount;
  shared.firstLiteral.push_back(0);
  for (std::size_t j = 0; j < nodes; ++j) {
    if (!isWritten(j)) continue;
    shared.inverted.push_back(network.inverted[j]);
    for (const results::AndNotLiteral* l = network.literalsBegin(j); l != network.literalsEnd(j); ++l)
      shared.literals.push_back({number[writtenAs[gateOf[l->node]]], l->complemented});
    shared.firstLiteral.push_back(shared.literals.size());
  }
  // A gate's first node in dependency order comes after the gates it reads.
  for (const std::uint32_t node : network.appendedOrder)
    if (gateOf[node] == node) shared.appendedOrder.push_back(number[writtenAs[node]]);
  return shared;
}

}  // namespace exporting
