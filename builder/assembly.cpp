// Network assembly, one function at a time. The order in which nodes are
// created is the order of the whole-network splitting pass: the functions
// read, in order, then the created nodes, in the order created, the list
// growing while it is walked. That pass meets the nodes level by level: those
// split off the functions, then those split off them, and so on. Splitting
// each function's created nodes breadth first as the function is read meets
// every level in the same order, so a created node's number is the functions
// read, the nodes of the levels above it and its place in its own level.
#include "builder/assembly.h"

#include <boolstuff/BoolExprParser.h>

#include <memory>
#include <string>

#include "builder/report.h"
#include "tree/node.h"
#include "runtime/text_sink.h"

namespace {

// Marks a literal that reads a created node, before its number is known.
constexpr char kProvisional = '\x01';

}  // namespace

NetworkAssembly::~NetworkAssembly() = default;

// Inverts an OR root into the AND of its complemented inputs; a constant
// root becomes the node without inputs "0", flagged for the constant 0, not
// for the constant 1 (or any other one-character name). The complement flag
// of a constant is cleared without being looked at. True when inverted.
bool NetworkAssembly::finishRoot(std::size_t root) {
  static const std::string kZero = "0";
  bool inverted = false;
  WorkNode& node = work_[root];
  if (node.kind == OR) {
    // negateAllVar tells whether the tree was OR-only, as CheckORonly would.
    if (!work_.negateAllVar(root)) firstStageFailed_ = true;
    inverted = true;
  } else if (node.kind == VAR && node.name != nullptr && node.name->size() == 1) {
    node.nega = false;
    if (*node.name == kZero)
      inverted = true;
    else
      node.name = &kZero;
  }
  return inverted;
}

std::uint64_t NetworkAssembly::importFunction(const ParserTree* expr) {
  std::uint64_t steps;
  imported_ = work_.import(expr, steps);
  return steps;
}

void NetworkAssembly::addImported() {
  const std::size_t first = level_.size();
  queue_.clear();
  work_.split(imported_, queue_, first);
  level_.resize(first + queue_.size(), 1);
  Negatives.push_back(finishRoot(imported_));
  NumEdges += work_.pack(imported_, read_, kProvisional);
  // The queue grows while it is walked: the nodes split off a created node
  // join it, one level further down.
  for (std::size_t k = 0; k < queue_.size(); ++k) {
    const std::size_t root = queue_[k];
    const std::uint32_t below = level_[first + k] + 1;
    work_.split(root, queue_, first);
    level_.resize(first + queue_.size(), below);
    createdNegative_.push_back(finishRoot(root));
    NumEdges += work_.pack(root, created_, kProvisional);
  }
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

PackedTrees& NetworkAssembly::storeOf(std::size_t i, std::size_t& index) {
  const std::size_t read = read_.size();
  if (i < read) {
    index = i;
    return read_;
  }
  index = byPosition_[i - read];
  return created_;
}

const PackedTrees& NetworkAssembly::storeOf(std::size_t i, std::size_t& index) const {
  return const_cast<NetworkAssembly*>(this)->storeOf(i, index);
}

// Complements and renames a literal that reads an inverted node, and gives a
// literal of a created node its final name: one visit per literal does what
// one NegateVar per inverted node does, since each literal reads one node.
// The caller leaves out one-character names, which read no node.
std::int32_t NetworkAssembly::complete(PackedNode& literal) const {
  std::int32_t number;
  if (!literal.numbered) {
    number = nodeNumberOf(literal.name);
  } else if (literal.letter == kProvisional) {
    number = nitial_n_nodes + 1 + static_cast<std::int32_t>(position_[literal.number - 1]);
    literal.letter = 'x';
    literal.number = static_cast<std::uint32_t>(number);
  } else {
    number = static_cast<std::int32_t>(literal.number);
  }
  // Whether a node is inverted is as good as random: no branch on it.
  const bool inverted =
      number >= 1 && static_cast<std::size_t>(number) <= Negatives.size() && Negatives[number - 1];
  literal.nega ^= inverted;
  literal.letter = inverted ? 's' : literal.letter;
  literal.number = inverted ? static_cast<std::uint32_t>(number) : literal.number;
  literal.numbered |= inverted;
  return number;
}

bool NetworkAssembly::isEdge(const PackedNode& literal) {
  return literal.numbered || literal.name.size() > 1;
}

void NetworkAssembly::completeNode(std::size_t i, TextSink* edges) {
  std::size_t index;
  PackedTrees& store = storeOf(i, index);
  PackedTrees::Reader reader = store.read(index);
  const EdgeTarget target(static_cast<std::int32_t>(i + 1));
  PackedNode node;
  while (reader.next(node)) {
    if (node.kind != VAR || !isEdge(node)) continue;
    const bool numbered = node.numbered;
    const char letter = node.letter;
    const bool nega = node.nega;
    const std::int32_t source = complete(node);
    if (numbered && (node.letter != letter || node.nega != nega)) store.rewrite(reader, node);
    if (edges != nullptr) writeEdgeLine(*edges, source, target, node.nega);
  }
}

// Numbered literals are final since completeNode; a literal kept as text is
// completed as it is written.
void NetworkAssembly::writeTree(TextSink& out, std::size_t i) const {
  std::size_t index;
  const PackedTrees& store = storeOf(i, index);
  store.print(out, index, [this](PackedNode& literal) {
    if (!literal.numbered && isEdge(literal)) complete(literal);
  });
}

bNode* NetworkAssembly::tree(std::size_t i) const {
  std::size_t index;
  const PackedTrees& store = storeOf(i, index);
  return store.unpack(index, [this](PackedNode& literal) {
    if (!literal.numbered && isEdge(literal)) complete(literal);
  });
}

std::string NetworkAssembly::name(std::size_t i) const {
  return nodeName(i < Negatives.size() && Negatives[i] ? 's' : 'x', i + 1);
}

AssemblyResult assembleNetwork(const std::vector<std::string>& lines, FunctionList& Functions,
                               NameList& Names) {
  boolstuff::BoolExprParser parser;
  NetworkAssembly assembly;
  for (const std::string& line : lines) {
    std::unique_ptr<ParserTree> expr(parser.parse(line));
    assembly.importFunction(expr.get());
    assembly.addImported();
  }
  AssemblyResult result;
  result.firstStageFailed = !assembly.finish();
  Functions.clear();
  Names.clear();
  for (std::size_t i = 0; i < assembly.size(); ++i) {
    assembly.completeNode(i);
    Functions.push_back(assembly.tree(i));
    Names.push_back(assembly.name(i));
  }
  result.nitial_n_nodes = assembly.nitial_n_nodes;
  result.Negatives = assembly.Negatives;
  result.NumEdges = assembly.NumEdges;
  return result;
}
