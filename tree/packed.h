// Finished trees kept as bytes. A tree that no step changes any more is
// written out in preorder, one short record per node, and its nodes are
// freed: a network of millions of nodes then holds a few bytes per node in
// one block instead of a separately allocated node each, and its later walks
// read memory in order. The records are walked at any depth without recursion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tree/node.h"
#include "tree/text_sink.h"

// One node of a packed tree: `kind` is OR, AND, VAR, or kNoNode for a missing
// child. A literal has its complement flag and its name: either `letter`
// followed by `number` in decimal (`numbered`: a name such as x12, the number
// from 1 to 2^31-1 without leading zeros), or the text `name`.
constexpr int kNoNode = 3;
struct PackedNode {
  int kind;
  bool nega;
  bool numbered;
  char letter;
  std::uint32_t number;
  std::string_view name;
};

class PackedTrees {
 public:
  // Appends the tree below `root` (which may be null) and returns its index.
  std::size_t add(const bNode* root);
  std::size_t size() const { return starts_.size(); }
  // The bytes held, for the benchmarks' accounting.
  std::size_t bytes() const { return bytes_.size(); }

  // Reads the nodes of one tree in preorder; next() is false after the last.
  class Reader {
   public:
    Reader(const char* at, const char* end) : at_(at), end_(end) {}
    bool next(PackedNode& node) {
      if (at_ == end_) return false;
      const unsigned tag = static_cast<unsigned char>(*at_++);
      node.kind = static_cast<int>(tag & 3u);
      node.nega = (tag & 4u) != 0;
      node.numbered = (tag & 8u) != 0;
      if (node.kind != VAR) return true;
      if (node.numbered) {
        node.letter = *at_++;
        node.number = static_cast<std::uint32_t>(readCount());
        return true;
      }
      std::size_t size = tag >> 4;
      if (size == kLongName) size += readCount();
      node.name = std::string_view(at_, size);
      at_ += size;
      return true;
    }

   private:
    std::size_t readCount() {
      std::size_t value = 0;
      for (int shift = 0;; shift += 7) {
        const unsigned byte = static_cast<unsigned char>(*at_++);
        value |= static_cast<std::size_t>(byte & 0x7fu) << shift;
        if ((byte & 0x80u) == 0) return value;
      }
    }
    const char* at_;
    const char* end_;
  };
  Reader read(std::size_t i) const {
    const char* data = bytes_.data();
    const std::uint64_t end = i + 1 < starts_.size() ? starts_[i + 1] : bytes_.size();
    return Reader(data + starts_[i], data + end);
  }

  // Writes tree i as printTree writes a tree, each literal first passed
  // through `complete(PackedNode&)`, which may change its name and flag.
  template <typename Complete>
  void print(TextSink& out, std::size_t i, Complete&& complete) const;

  // Builds tree i again out of bNodes, literals passed through `complete`.
  template <typename Complete>
  bNode* unpack(std::size_t i, Complete&& complete) const;

  // Text names of this length or longer carry their length in extra bytes.
  static constexpr std::size_t kLongName = 15;

 private:
  std::string bytes_;
  std::vector<std::uint64_t> starts_;  // where each tree begins in bytes_
  // Work lists kept between calls, so that a walk allocates nothing.
  std::vector<const bNode*> waiting_;
  mutable std::vector<std::pair<int, bool>> open_;
};

template <typename Complete>
void PackedTrees::print(TextSink& out, std::size_t i, Complete&& complete) const {
  // The operators whose right operand is still to come, innermost last, each
  // with whether its left operand is written already.
  std::vector<std::pair<int, bool>>& open = open_;
  open.clear();
  Reader reader = read(i);
  PackedNode node;
  while (reader.next(node)) {
    if (node.kind == OR || node.kind == AND) {
      out.put('(');
      open.emplace_back(node.kind, false);
      continue;
    }
    if (node.kind == VAR) {
      complete(node);
      if (node.nega) out.put('~');
      if (node.numbered) {
        out.put(node.letter);
        out.number(node.number);
      } else {
        out.append(node.name.data(), node.name.size());
      }
    }
    // An operand is complete: close every operator it completes, then start
    // the right operand of the innermost one still open.
    while (!open.empty()) {
      if (!open.back().second) {
        out.append(open.back().first == OR ? " | " : " & ", 3);
        open.back().second = true;
        break;
      }
      out.put(')');
      open.pop_back();
    }
  }
}

template <typename Complete>
bNode* PackedTrees::unpack(std::size_t i, Complete&& complete) const {
  // Operators waiting for operands, with the left one once it is built.
  struct Pending {
    Kind kind;
    bool hasLeft;
    bNode* left;
  };
  std::vector<Pending> open;
  Reader reader = read(i);
  PackedNode node;
  bNode* built = nullptr;
  while (reader.next(node)) {
    if (node.kind == OR || node.kind == AND) {
      open.push_back({static_cast<Kind>(node.kind), false, nullptr});
      continue;
    }
    built = nullptr;
    if (node.kind == VAR) {
      complete(node);
      built = new bNode(node.numbered ? node.letter + std::to_string(node.number) : std::string(node.name),
                        node.nega);
    }
    while (!open.empty()) {
      if (!open.back().hasLeft) {
        open.back().hasLeft = true;
        open.back().left = built;
        break;
      }
      built = new bNode(open.back().kind, open.back().left, built);
      open.pop_back();
    }
  }
  return built;
}
