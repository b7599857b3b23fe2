// The line form that both filters work on: the trees of one input line in one
// array of nodes, referred to by index, with the roots of the line's entries
// (the function read, then the nodes split off it) in Functions. Import
// (tree/import.h) fills it, the splitting steps of each program rewrite it in
// place, and the array keeps its storage from line to line, so that once it
// has grown a line costs no allocation; a literal of a variable points to its
// name in the parser's tree instead of copying it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace filters {

enum Kind { OR = 0, AND = 1, VAR = 2 };

// One node: a literal (kind VAR, no operands) or a two-input AND or OR.
struct LineNode {
  Kind kind;
  bool nega;  // in a literal: the variable is complemented; false in an operator node
  // Whether the subtree is OR-only, as CheckORonly tells: true in a literal,
  // false in an AND; an OR takes it from its operands when it is made. The
  // steps keep it right as they change a tree (an OR left with two literal
  // operands is OR-only, an OR that NegateAllVar turns into an AND is not),
  // so that the splitting step tests a subtree without walking it.
  bool orOnly;
  std::size_t left;  // in an operator node: the operands' indices
  std::size_t right;
  // In a literal of a variable of the line: its name, owned by the parser's
  // tree. Null in a literal that reads an entry, which has the entry's number.
  const std::string* name;
  std::size_t entry;
};

// The root of an entry without a tree: what a null parser tree imports as.
constexpr std::size_t kNoTree = static_cast<std::size_t>(-1);

struct LineTrees {
  std::vector<LineNode> nodes;
  // Functions[k - 1] is the root of entry k. Entries are appended only, and
  // their trees are disjoint: every node is reached from exactly one root.
  std::vector<std::size_t> Functions;
};

// The operations below but moveToEntry are inline: the import and both
// splitting steps call them once per node. Nodes are filled in place, field
// by field, after emplace_back() has zeroed them (nega false, name null,
// unless set): a node built on the stack and copied in is read back with
// wider loads than it was written with, and the processor waits for the
// stores to complete first.

// Empties both arrays and keeps their storage.
inline void clearLine(LineTrees& line) {
  line.nodes.clear();
  line.Functions.clear();
}

// A new literal of the variable `name` (which must outlive its use); its index.
inline std::size_t addLiteral(LineTrees& line, const std::string& name, bool nega) {
  LineNode& node = line.nodes.emplace_back();
  node.kind = VAR;
  node.nega = nega;
  node.orOnly = true;
  node.name = &name;
  return line.nodes.size() - 1;
}

// A new operator node over two existing nodes, which it takes over; its index.
inline std::size_t addOperator(LineTrees& line, Kind kind, std::size_t left, std::size_t right) {
  const bool orOnly = kind == OR && line.nodes[left].orOnly && line.nodes[right].orOnly;
  LineNode& node = line.nodes.emplace_back();
  node.kind = kind;
  node.orOnly = orOnly;
  node.left = left;
  node.right = right;
  return line.nodes.size() - 1;
}

// Appends `root` as the next entry; returns the entry's number.
inline std::size_t appendEntry(LineTrees& line, std::size_t root) {
  line.Functions.push_back(root);
  return line.Functions.size();
}

// Turns node `leaf` into the literal that reads entry `entry`, in place. It
// lets go of its operands without looking at them: the caller has handed
// them to a new node first.
inline void settoVAR(LineTrees& line, std::size_t leaf, std::size_t entry, bool nega) {
  LineNode& node = line.nodes[leaf];
  node.kind = VAR;
  node.nega = nega;
  node.orOnly = true;
  node.left = 0;
  node.right = 0;
  node.name = nullptr;
  node.entry = entry;
}

// How both splitting steps move an operator out of a tree: a new node of
// kind `kind` takes over the operands of node `n` and is appended as the next
// entry, then settoVAR leaves in `n` the literal that reads that entry,
// complemented when `nega`. Returns the entry's number. Not inline: the steps
// that call it recurse over the height of a tree, and their frames stay
// small without it.
std::size_t moveToEntry(LineTrees& line, std::size_t n, Kind kind, bool nega);

// How both splitting steps rewrite an OR that is not OR-only: its operator
// children move out, left first, each into an entry of its own kind, and
// the OR, left with two literal operands, is OR-only.
void moveOperatorChildrenOut(LineTrees& line, std::size_t orNode);

}  // namespace filters
