// The function being assembled, held in one array that serves every line:
// once the array has grown, a line costs no allocation, and a literal points
// to its name in the parser's tree instead of copying it. The operations are
// those of the bNode trees, step for step: the import with negations pushed
// in (CloneTreePushed), the split of a root (splitRoot), the inversion
// (NegateAllVar) and the edge count (CountEdges, while packing); the tests
// hold the two forms together. Nodes are referred to by index, since
// appending a node may move the array. The walks recurse over the height, as
// the bNode ones do; the program runs on a large stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tree/import.h"
#include "tree/node.h"

class PackedTrees;

struct WorkNode {
  Kind kind;
  bool nega;        // in a literal: the variable is complemented
  bool orOnlyMemo;  // as bNode::orOnlyMemo
  std::size_t left;   // in an operator node: the operands' indices
  std::size_t right;
  // A literal of a variable of the line: its name. Null in an operator node
  // and in a literal that reads a created node, which has its creation id.
  const std::string* name;
  std::size_t created;
};

class WorkTree {
 public:
  // Empties the array and imports `expr` (not null) with its negations
  // pushed in; `steps` gets the number of NOTtest steps that takes. Returns
  // the root. The literals point into `expr`, which must outlive them.
  std::size_t import(const ParserTree* expr, std::uint64_t& steps);

  // Splits the tree below `root` as splitRoot does. Each node it creates is
  // appended to `created` (by its root's index), and the literal left in its
  // place reads creation id `firstId` + its place in `created`.
  void split(std::size_t root, std::vector<std::size_t>& created, std::size_t firstId);

  // NegateAllVar on the tree below `n`.
  bool negateAllVar(std::size_t n);

  // Appends the tree below `root` to `store`; a literal that reads a created
  // node packs as `provisional` followed by its creation id + 1. Returns the
  // tree's edges as CountEdges counts them, in the same walk.
  std::int64_t pack(std::size_t root, PackedTrees& store, char provisional);

  WorkNode& operator[](std::size_t i) { return nodes_[i]; }
  const WorkNode& operator[](std::size_t i) const { return nodes_[i]; }

 private:
  std::size_t importPushed(const ParserTree* expr, bool negated, std::uint64_t& steps);
  std::size_t addLiteral(const std::string& name, bool nega);
  std::size_t addOperator(Kind kind, std::size_t left, std::size_t right);
  bool isOrOnly(std::size_t n) const;
  void firstCall(std::size_t n, bool isroot, std::vector<std::size_t>& created, std::size_t firstId);
  void replaceOrOnly(std::size_t n, std::vector<std::size_t>& created, std::size_t firstId);
  void moveOut(std::size_t child, std::vector<std::size_t>& created, std::size_t firstId);
  void setCreatedLiteral(std::size_t n, std::size_t id, bool nega);

  std::vector<WorkNode> nodes_;
  std::vector<std::size_t> movedFrom_;  // the ORs whose children moved out
  std::vector<std::size_t> waiting_;    // the packing walk's stack
};
