// Brings the parser's tree of a line (boolstuff) into the line form. The
// converter imports with CloneTree, which takes a NOT only directly over a
// variable; the network builder with CloneTreePushingNOTs, which pushes every
// NOT down to the variables on the way, as repeated NOTtest steps would in
// the parser's tree, and counts those steps for the driver's retry limit.
#pragma once

#include <boolstuff/BoolExpr.h>

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace filters {

struct LineTrees;

using ParserTree = boolstuff::BoolExpr<std::string>;

// Raised by CloneTree on a NOT over anything but a variable; the converter
// turns it into its message and exit status.
struct NotOverVariable : std::runtime_error {
  NotOverVariable() : std::runtime_error("NOT over something other than a variable") {}
};

// Empties `line` and imports `expr` as entry 1, left subtree before right; a
// null tree gives the entry kNoTree. A NOT over a variable becomes a
// complemented literal; a NOT over anything else throws NotOverVariable. The
// literals point to the names in `expr`, which must outlive their use. A NOT
// without operand (the parser builds none) is written on `err` and stops the
// program through a failed assertion; so in CloneTreePushingNOTs.
void CloneTree(const ParserTree* expr, LineTrees& line, std::ostream& err);

// Empties `line` and imports `expr` (not null) as entry 1 with every NOT
// pushed down to the variables: the tree CloneTree gives after NOTtest has
// been called until it needs no step. Returns the number of steps that
// takes, that is, of NOTtest calls that would return false.
std::uint64_t CloneTreePushingNOTs(const ParserTree* expr, LineTrees& line, std::ostream& err);

}  // namespace filters
