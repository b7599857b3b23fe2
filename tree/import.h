// Brings a parser tree (boolstuff) into the bNode form. NOTtest pushes
// negations down one step at a time inside the parser tree; CloneTree copies a
// tree whose every NOT stands over a variable. The network builder uses
// CloneTreePushed, which gives the same tree as "NOTtest until done, then
// CloneTree" in one walk, together with the number of NOTtest steps.
#pragma once

#include <boolstuff/BoolExpr.h>

#include <cstdint>
#include <stdexcept>
#include <string>

struct bNode;

using ParserTree = boolstuff::BoolExpr<std::string>;

// Raised by CloneTree on a NOT over anything but a variable; the converter
// turns it into its message and exit status.
struct NotOverVariable : std::runtime_error {
  NotOverVariable() : std::runtime_error("NOT over something other than a variable") {}
};

// One step of pushing negations down, in place: true when no step was needed.
// Visits a node before its children and the right subtree before the left.
bool NOTtest(ParserTree* expr);

// A new bNode tree for `expr` (null for null); the caller owns it. The parser
// tree is neither changed nor freed. Throws NotOverVariable on a NOT over an
// operator or a NOT.
bNode* CloneTree(const ParserTree* expr);

// The bNode tree that CloneTree gives after NOTtest has been applied until it
// returns true, built directly from the untouched parser tree. With `steps`,
// also the number of NOTtest calls returning false that this takes.
bNode* CloneTreePushed(const ParserTree* expr, std::uint64_t* steps = nullptr);
