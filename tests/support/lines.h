// Test helpers for the line form (tree/node.h): lines imported from infix
// text, rendering, and the checker of the form's invariants, which the
// differential tests run after every step of the programs' rewriting.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tree/import.h"
#include "tree/node.h"

namespace testing_support {

// A line in the line form, with the parser tree its literals point into.
struct ImportedLine {
  std::unique_ptr<filters::ParserTree> expr;
  filters::LineTrees line;
};

// Infix text (`~` may stand for `!`) imported as entry 1 with CloneTree.
ImportedLine importedLine(const std::string& infix);
// The same with CloneTreePushingNOTs; `steps` gets its count.
ImportedLine pushedLine(const std::string& infix, std::uint64_t& steps);

// printTree (tree/infix.h) of one node's tree into a string, and of every
// entry in order.
std::string render(const filters::LineTrees& line, std::size_t root, char entryLetter);
std::vector<std::string> rendered(const filters::LineTrees& line, char entryLetter);

// The same infix text with a literal that reads entry k named by
// `entryLetter` and k + `entryShift`, as a network names the nodes split off
// one of its functions; every entry in order.
std::vector<std::string> renderedShifted(const filters::LineTrees& line, char entryLetter, long entryShift);

// Empty when the line form holds its invariants, otherwise a description of
// the first fault: every node is reached exactly once from the roots of the
// entries (no node shared, no cycle, no node left over), operator nodes have
// two operands and neither name nor complement, a literal has a name or reads
// an appended entry, no entry reads itself (directly or through others), and
// every node's orOnly flag is what CheckORonly gives for its subtree. Walks
// without recursion.
std::string lineFault(const filters::LineTrees& line);

// Empty when the tree below `root` has the shape a splitting loop leaves: a
// literal, a tree of ANDs over literals, or, where `orOnlyAllowed`, an OR-only
// tree; otherwise a description.
std::string splitFault(const filters::LineTrees& line, std::size_t root, bool orOnlyAllowed);

}  // namespace testing_support
