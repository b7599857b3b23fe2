// Finished trees kept as bytes, for the network builder. A tree that no step
// changes any more is copied out of the line form in preorder, one short
// record per node, and the line form is free for the next line: a network of
// millions of nodes then holds a few bytes per node, and the walks at the end
// of input read memory in order. The builder's assembly packs every finished
// tree and writes the report and the tree log from the records, which are
// walked at any depth without recursion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/text_sink.h"
#include "tree/infix.h"
#include "tree/node.h"

namespace filters {

// One node of a packed tree: `kind` is OR, AND or VAR. A literal has its
// complement flag and its name: either `letter` followed by `number` in
// decimal (`numbered`: a name such as x12, the number from 1 to 2^31-1
// without leading zeros), or the text `name`. A numbered literal can be
// rewritten in place.
struct PackedNode {
  Kind kind = VAR;
  bool nega = false;
  bool numbered = false;
  char letter = 0;
  std::uint32_t number = 0;
  std::string_view name;
};

class PackedTrees {
 public:
  PackedTrees() = default;
  PackedTrees(const PackedTrees&) = delete;
  PackedTrees& operator=(const PackedTrees&) = delete;

  // Appends the tree below node `root` (not kNoTree) of `line` and returns
  // its index. A literal of a variable packs as a number when its name is a
  // letter and a number; one that reads entry k packs as `entryLetter`
  // followed by k + `entryShift`.
  std::size_t add(const LineTrees& line, std::size_t root, char entryLetter, std::int64_t entryShift);
  std::size_t size() const { return starts_.size(); }

  // Reads the nodes of one tree in preorder; next() is false after the last,
  // which is where no operator waits for an operand any more.
  class Reader {
   public:
    bool next(PackedNode& node) {
      if (operands_ == 0) return false;
      --operands_;
      record_ = at_;
      const unsigned tag = static_cast<unsigned char>(*at_++);
      node.kind = static_cast<Kind>(tag & 3u);
      node.nega = (tag & 4u) != 0;
      node.numbered = (tag & 8u) != 0;
      if (node.kind != VAR) {
        operands_ += 2;
        return true;
      }
      if (node.numbered) {
        node.letter = at_[0];
        std::memcpy(&node.number, at_ + 1, sizeof node.number);
        at_ += 1 + sizeof node.number;
        return true;
      }
      std::size_t size = tag >> 4;
      if (size == kLongName) size += readCount();
      node.name = std::string_view(at_, size);
      at_ += size;
      return true;
    }

   private:
    friend class PackedTrees;
    explicit Reader(char* at) : at_(at) {}
    std::size_t readCount() {
      std::size_t value = 0;
      for (int shift = 0;; shift += 7) {
        const unsigned byte = static_cast<unsigned char>(*at_++);
        value |= static_cast<std::size_t>(byte & 0x7fu) << shift;
        if ((byte & 0x80u) == 0) return value;
      }
    }
    char* record_ = nullptr;  // the record next() read last
    char* at_;
    std::size_t operands_ = 1;  // nodes still to read
  };
  Reader read(std::size_t i) const { return Reader(starts_[i]); }

  // Changes the flag, letter and number of the numbered literal that
  // `reader`, reading this store, has just read.
  void rewrite(const Reader& reader, const PackedNode& literal) {
    char* record = reader.record_;
    record[0] = static_cast<char>((record[0] & ~4) | (literal.nega ? 4 : 0));
    record[1] = literal.letter;
    std::memcpy(record + 2, &literal.number, sizeof literal.number);
  }

  // Writes tree i in the infix form (tree/infix.h), each literal first passed
  // through `complete(PackedNode&)`, which may change its name and flag.
  template <typename Complete>
  void print(runtime::TextSink& out, std::size_t i, Complete&& complete) const;

  // Text names of this length or longer carry their length in extra bytes.
  static constexpr std::size_t kLongName = 15;

 private:
  // A tree is appended record by record, in preorder: begin(), one put per
  // node, then end(), which returns the tree's index.
  void begin() { tree_ = at_; }
  void putOperator(Kind kind) {
    reserve(1);
    *at_++ = static_cast<char>(kind);
  }
  void putLiteral(std::string_view name, bool nega);
  void putNumbered(char letter, std::uint32_t number, bool nega) {
    reserve(2 + sizeof number);
    at_[0] = static_cast<char>(VAR | 8 | (nega ? 4 : 0));
    at_[1] = letter;
    std::memcpy(at_ + 2, &number, sizeof number);
    at_ += 2 + sizeof number;
  }
  std::size_t end() {
    starts_.push_back(tree_);
    return starts_.size() - 1;
  }

  // Makes room for `size` more bytes of the tree being added, which stays in
  // one block: when the block is full, the tree so far moves to a new one.
  void reserve(std::size_t size) {
    if (static_cast<std::size_t>(limit_ - at_) < size) grow(size);
  }
  void grow(std::size_t size);

  // The records, in blocks that never move, so that adding never copies
  // what is stored. Blocks start small and double up to kBlockSize: a short
  // input then costs kilobytes, not megabytes (most of all under a
  // sanitizer, which maps and poisons every block), and a long one soon
  // takes large blocks.
  static constexpr std::size_t kFirstBlockSize = std::size_t(4) << 10;
  static constexpr std::size_t kBlockSize = std::size_t(4) << 20;
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t nextBlockSize_ = kFirstBlockSize;
  char* tree_ = nullptr;       // where the tree being added begins
  char* at_ = nullptr;         // where its next record goes
  char* limit_ = nullptr;      // the end of the current block
  std::vector<char*> starts_;  // where each tree begins
  // Work lists kept between calls, so that a walk allocates nothing.
  std::vector<std::size_t> waiting_;
  mutable std::vector<std::pair<Kind, bool>> open_;
};

template <typename Complete>
void PackedTrees::print(runtime::TextSink& out, std::size_t i, Complete&& complete) const {
  // The operators whose right operand is still to come, innermost last, each
  // with whether its left operand is written already.
  std::vector<std::pair<Kind, bool>>& open = open_;
  open.clear();
  Reader reader = read(i);
  PackedNode node;
  while (reader.next(node)) {
    if (node.kind == OR || node.kind == AND) {
      writeOpen(out);
      open.emplace_back(node.kind, false);
      continue;
    }
    complete(node);
    if (node.numbered)
      writeLiteral(out, node.nega, node.letter, node.number);
    else
      writeLiteral(out, node.nega, node.name);
    // An operand is complete: close every operator it completes, then start
    // the right operand of the innermost one still open.
    while (!open.empty()) {
      if (!open.back().second) {
        writeOperator(out, open.back().first);
        open.back().second = true;
        break;
      }
      writeClose(out);
      open.pop_back();
    }
  }
}

}  // namespace filters
