// Network assembly, one function at a time. The order in which nodes are
// created is the order of the whole-network splitting pass: the functions
// read, in order, then the created nodes, in the order created, the list
// growing while it is walked. That pass meets the nodes level by level: those
// split off the functions, then those split off them, and so on. Splitting
// each function's created nodes breadth first as the function is read meets
// every level in the same order, so a created node's number is the functions
// read, the nodes of the levels above it and its place in its own level.
#include "builder/assembly.h"

#include <cassert>
#include <ostream>
#include <string>

#include "builder/messages.h"
#include "builder/report.h"
#include "runtime/text_sink.h"
#include "splitting/or_only.h"
#include "splitting/split.h"
#include "tree/names.h"

namespace gatewright {

namespace {

// Marks a literal that reads a created node, before its number is known. The
// parser never puts this byte into a name.
constexpr char kProvisional = '\x01';

}  // namespace

// Inverts an OR root into the AND of its complemented inputs; a constant
// root becomes the node without inputs "0", flagged for the constant 0, not
// for the constant 1 (or any other one-character name). The complement flag
// of a constant is cleared without being looked at. True when inverted.
bool NetworkAssembly::finishRoot(std::size_t root) {
  static const std::string kZero = "0";
  filters::LineNode& node = work_.nodes[root];
  if (node.kind == filters::OR) {
    if (splitting::CheckORonly(work_, root))
      splitting::NegateAllVar(work_, root);
    else
      firstStageFailed_ = true;
    return true;
  }
  if (node.kind != filters::VAR || node.name == nullptr || node.name->size() != 1) return false;
  node.nega = false;
  if (*node.name == kZero) return true;
  node.name = &kZero;
  return false;
}

std::uint64_t NetworkAssembly::importFunction(const filters::ParserTree* expr) {
  return filters::CloneTreePushingNOTs(expr, work_, err_);
}

void NetworkAssembly::addImported() {
  // Entry 1 of the line form is the function read; the entries split off it
  // follow, each split in its turn, the list growing while it is walked.
  // Entry k >= 2 is created node first + k - 2, whose literals pack as its
  // provisional name: id + 1.
  const std::size_t first = level_.size();
  const std::int64_t shift = static_cast<std::int64_t>(first) - 1;
  std::size_t negateFailures = 0;
  for (std::size_t i = 0; i < work_.Functions.size(); ++i) {
    const std::size_t root = work_.Functions[i];
    while (splitting::convertAndNot2(work_, root, true, negateFailures)) {
    }
    // The entries appended just now were split off entry i + 1, one level
    // further down.
    const std::uint32_t below = i == 0 ? 1 : level_[first + i - 1] + 1;
    level_.resize(first + work_.Functions.size() - 1, below);
    const bool inverted = finishRoot(root);
    filters::PackedTrees& store = i == 0 ? read_ : created_;
    NumEdges += CountEdges(store, store.add(work_, root, kProvisional, shift));
    (i == 0 ? Negatives : createdNegative_).push_back(inverted);
  }
  for (; negateFailures > 0; --negateFailures) err_ << kOrOnlyProblems << std::endl;
}

bool NetworkAssembly::finish() {
  const std::size_t read = read_.size();
  const std::size_t created = level_.size();
  nitial_n_nodes = static_cast<std::int32_t>(read);
  // Level by level, each in the order created: a counting sort on the level.
  std::vector<std::size_t> next;
  for (const std::uint32_t level : level_) {
    if (level >= next.size()) next.resize(level + 1, 0);
    ++next[level];
  }
  std::size_t offset = 0;
  for (std::size_t& count : next) {
    const std::size_t size = count;
    count = offset;
    offset += size;
  }
  position_.resize(created);
  byPosition_.resize(created);
  Negatives.resize(read + created, false);
  for (std::size_t id = 0; id < created; ++id) {
    const std::size_t position = next[level_[id]]++;
    position_[id] = static_cast<std::uint32_t>(position);
    byPosition_[position] = static_cast<std::uint32_t>(id);
    Negatives[read + position] = createdNegative_[id];
  }
  level_ = {};
  createdNegative_ = {};
  return !firstStageFailed_;
}

filters::PackedTrees& NetworkAssembly::storeOf(std::size_t i, std::size_t& index) {
  const std::size_t read = read_.size();
  if (i < read) {
    index = i;
    return read_;
  }
  index = byPosition_[i - read];
  return created_;
}

const filters::PackedTrees& NetworkAssembly::storeOf(std::size_t i, std::size_t& index) const {
  return const_cast<NetworkAssembly*>(this)->storeOf(i, index);
}

// Gives a literal of a created node its final name, and does to a literal
// that reads an inverted node what NegateVar does: one visit per literal does
// the work of one NegateVar per inverted node, since each literal reads one
// node. The caller leaves out one-character names, which read no node.
std::int32_t NetworkAssembly::complete(filters::PackedNode& literal) const {
  std::int32_t number;
  if (!literal.numbered) {
    number = filters::nodeNumberOf(literal.name);
  } else if (literal.letter == kProvisional) {
    number = nitial_n_nodes + 1 + static_cast<std::int32_t>(position_[literal.number - 1]);
    literal.letter = 'x';
    literal.number = static_cast<std::uint32_t>(number);
  } else {
    number = static_cast<std::int32_t>(literal.number);
  }
  const bool inverted =
      number >= 1 && static_cast<std::size_t>(number) <= Negatives.size() && Negatives[number - 1];
  splitting::NegateVar(literal, number, inverted);
  return number;
}

void NetworkAssembly::completeNode(std::size_t i, runtime::TextSink& edges) {
  assert(i == completed_);  // once per node, in node order
  ++completed_;
  std::size_t index;
  filters::PackedTrees& store = storeOf(i, index);
  PrintEdges(edges, store, index, static_cast<std::int32_t>(i + 1),
             [&](const filters::PackedTrees::Reader& reader, filters::PackedNode& literal) {
               const bool numbered = literal.numbered;
               const char letter = literal.letter;
               const bool nega = literal.nega;
               const std::int32_t source = complete(literal);
               // A numbered literal is rewritten in place; one kept as text
               // (such as x05) is completed again as the tree log writes it.
               if (numbered && (literal.letter != letter || literal.nega != nega))
                 store.rewrite(reader, literal);
               return source;
             });
}

void NetworkAssembly::writeTree(runtime::TextSink& out, std::size_t i) const {
  assert(i < completed_);
  std::size_t index;
  const filters::PackedTrees& store = storeOf(i, index);
  store.print(out, index, [this](filters::PackedNode& literal) {
    if (!literal.numbered && isEdge(literal)) complete(literal);
  });
}

}  // namespace gatewright
