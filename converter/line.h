// One input line as the converter's driver rewrites it: the nodes of all the
// line's entries in one array, referred to by index. The array keeps its
// storage from line to line, so that once it has grown a line costs no
// allocation, and a literal of the line points to its name in the parser's
// tree instead of copying it. The rewriting rule is convertAndNot's on bNode
// trees (convert.h), step for step; the tests hold the two together.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tree/import.h"
#include "tree/node.h"

class TextSink;

struct LineNode {
  Kind kind;                // OR, AND or VAR
  bool nega;                // in a literal: the variable is complemented
  std::size_t left;         // in an operator node: the operands' indices
  std::size_t right;
  const std::string* name;  // a literal of a variable of the line: its name; null for an entry
  std::size_t entry;        // a literal that reads entry k (named N<k>): k
};

struct LineEntries {
  std::vector<LineNode> nodes;
  std::vector<std::size_t> roots;  // roots[k - 1]: the root node of entry k
};

// The root of an entry without a tree, which is what a null parser tree
// imports as (CloneTree's null).
constexpr std::size_t kNoTree = static_cast<std::size_t>(-1);

// Empties `line` and imports `expr` into it as entry 1, as CloneTree imports
// a tree: left before right, NotOverVariable on a NOT over anything but a
// variable. The line's literals point into `expr`, which must outlive them.
void importLine(const ParserTree* expr, LineEntries& line);

// One call of convertAndNot on node `root` of `line`: new entries get the
// following numbers, and the result is the same.
bool convertAndNot(LineEntries& line, std::size_t root);

// Writes the tree below node `root` as printTree writes a bNode tree.
// Recursive, as printTree.
void printEntry(TextSink& out, const LineEntries& line, std::size_t root);
