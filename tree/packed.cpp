// Packing a tree into preorder records. A record is one tag byte: the kind in
// bits 0-1, the complement flag in bit 2 and, for a literal, the length of its
// name in bits 3-7 (kLongName and above: the rest follows in 7-bit groups,
// low group first), then the name's bytes.
#include "tree/packed.h"

namespace {

void putRecord(std::string& bytes, const bNode* n) {
  if (n == nullptr) {
    bytes.push_back(static_cast<char>(kNoNode));
    return;
  }
  unsigned tag = static_cast<unsigned>(n->kind) | (n->nega ? 4u : 0u);
  if (n->kind != VAR) {
    bytes.push_back(static_cast<char>(tag));
    return;
  }
  const std::size_t size = n->name.size();
  if (size < PackedTrees::kLongName) {
    bytes.push_back(static_cast<char>(tag | (size << 3)));
  } else {
    bytes.push_back(static_cast<char>(tag | (PackedTrees::kLongName << 3)));
    for (std::size_t rest = size - PackedTrees::kLongName;; rest >>= 7) {
      if (rest < 0x80) {
        bytes.push_back(static_cast<char>(rest));
        break;
      }
      bytes.push_back(static_cast<char>((rest & 0x7f) | 0x80));
    }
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
