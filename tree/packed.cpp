// Packing a tree into preorder records. A record is one tag byte: the kind in
// bits 0-1 and the complement flag in bit 2. A literal whose name is a letter
// and a number has bit 3 set and the letter and the number (four bytes, in
// the machine's order, so that it can be rewritten in place) after the tag;
// any other literal has the length of its name in bits 4-7 (kLongName and
// above: the rest follows in 7-bit groups, low group first) and then the
// name's bytes.
#include "tree/packed.h"

#include <algorithm>

namespace filters {

namespace {

constexpr std::size_t kCountBytes = 10;  // the most a count can take

// The number of a name such as x12: a first character, then 1 to 2^31-1 in
// decimal without leading zeros, which writing the number back reproduces;
// 0 for any other name.
std::uint32_t numberOfName(std::string_view name) {
  const std::size_t size = name.size();
  if (size < 2 || size > 11 || name[1] < '1' || name[1] > '9') return 0;
  std::uint64_t value = 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(name[i] - '0');
  }
  return value <= 0x7fffffffu ? static_cast<std::uint32_t>(value) : 0;
}

}  // namespace

void PackedTrees::grow(std::size_t size) {
  const std::size_t sofar = static_cast<std::size_t>(at_ - tree_);
  const std::size_t capacity = std::max(nextBlockSize_, 2 * (sofar + size));
  nextBlockSize_ = std::min(2 * nextBlockSize_, kBlockSize);
  blocks_.emplace_back(new char[capacity]);
  char* block = blocks_.back().get();
  if (sofar != 0) std::memcpy(block, tree_, sofar);
  tree_ = block;
  at_ = block + sofar;
  limit_ = block + capacity;
}

void PackedTrees::putLiteral(std::string_view name, bool nega) {
  if (const std::uint32_t number = numberOfName(name)) {
    putNumbered(name[0], number, nega);
    return;
  }
  const unsigned tag = VAR | (nega ? 4u : 0u);
  const std::size_t size = name.size();
  reserve(1 + kCountBytes + size);
  if (size < kLongName) {
    *at_++ = static_cast<char>(tag | (size << 4));
  } else {
    *at_++ = static_cast<char>(tag | (kLongName << 4));
    std::size_t rest = size - kLongName;
    for (; rest >= 0x80; rest >>= 7) *at_++ = static_cast<char>((rest & 0x7f) | 0x80);
    *at_++ = static_cast<char>(rest);
  }
  std::memcpy(at_, name.data(), size);
  at_ += size;
}

std::size_t PackedTrees::add(const LineTrees& line, std::size_t root, char entryLetter,
                             std::int64_t entryShift) {
  begin();
  // Preorder without recursion: the right operand waits on the stack while
  // the left one is written.
  std::vector<std::size_t>& waiting = waiting_;
  waiting.assign(1, root);
  while (!waiting.empty()) {
    const LineNode& node = line.nodes[waiting.back()];
    waiting.pop_back();
    if (node.kind != VAR) {
      putOperator(node.kind);
      waiting.push_back(node.right);
      waiting.push_back(node.left);
    } else if (node.name != nullptr) {
      putLiteral(*node.name, node.nega);
    } else {
      putNumbered(entryLetter, static_cast<std::uint32_t>(static_cast<std::int64_t>(node.entry) + entryShift),
                  node.nega);
    }
  }
  return end();
}

}  // namespace filters
