// Packing a tree into preorder records. A record is one tag byte: the kind in
// bits 0-1 and the complement flag in bit 2. A literal whose name is a letter
// and a number has bit 3 set and the letter and the number after the tag; any
// other literal has the length of its name in bits 4-7 (kLongName and above:
// the rest follows) and then the name's bytes. Counts are written in 7-bit
// groups, low group first.
#include "tree/packed.h"

namespace {

void putCount(std::string& bytes, std::size_t value) {
  while (value >= 0x80) {
    bytes.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  bytes.push_back(static_cast<char>(value));
}

// The number of a name such as x12: a first character, then 1 to 2^31-1 in
// decimal without leading zeros, which writing the number back reproduces;
// 0 for any other name.
std::uint32_t numberOfName(const std::string& name) {
  const std::size_t size = name.size();
  if (size < 2 || size > 11 || name[1] < '1' || name[1] > '9') return 0;
  std::uint64_t value = 0;
  for (std::size_t i = 1; i < size; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    value = value * 10 + static_cast<std::uint64_t>(name[i] - '0');
  }
  return value <= 0x7fffffffu ? static_cast<std::uint32_t>(value) : 0;
}

void putRecord(std::string& bytes, const bNode* n) {
  if (n == nullptr) {
    bytes.push_back(static_cast<char>(kNoNode));
    return;
  }
  const unsigned tag = static_cast<unsigned>(n->kind) | (n->nega ? 4u : 0u);
  if (n->kind != VAR) {
    bytes.push_back(static_cast<char>(tag));
    return;
  }
  if (const std::uint32_t number = numberOfName(n->name)) {
    bytes.push_back(static_cast<char>(tag | 8u));
    bytes.push_back(n->name[0]);
    putCount(bytes, number);
    return;
  }
  const std::size_t size = n->name.size();
  if (size < PackedTrees::kLongName) {
    bytes.push_back(static_cast<char>(tag | (size << 4)));
  } else {
    bytes.push_back(static_cast<char>(tag | (PackedTrees::kLongName << 4)));
    putCount(bytes, size - PackedTrees::kLongName);
  }
  bytes.append(n->name);
}

}  // namespace

std::size_t PackedTrees::add(const bNode* root) {
  starts_.push_back(bytes_.size());
  // Preorder without recursion: the right operand waits on the stack while
  // the left one is written.
  std::vector<const bNode*>& waiting = waiting_;
  waiting.assign(1, root);
  while (!waiting.empty()) {
    const bNode* n = waiting.back();
    waiting.pop_back();
    putRecord(bytes_, n);
    if (n != nullptr && n->kind != VAR) {
      waiting.push_back(n->right);
      waiting.push_back(n->left);
    }
  }
  return starts_.size() - 1;
}
