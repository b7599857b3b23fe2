// Import from the parser tree into bNode trees, as stated: NOTtest pushes
// negations down one step at a time inside the parser tree, and CloneTree
// copies a tree whose every NOT stands over a variable. The reference
// drivers use them, and the tests compare the programs' one-walk imports
// into the line form (tree/import.h) with them.
#pragma once

#include "tests/reference/node.h"
#include "tree/import.h"

// One step of pushing negations down, in place: true when no step was needed.
// Visits a node before its children and the right subtree before the left.
bool NOTtest(filters::ParserTree* expr);

// A new bNode tree for `expr` (null for null); the caller owns it. The parser
// tree is neither changed nor freed. Throws NotOverVariable on a NOT over an
// operator or a NOT.
bNode* CloneTree(const filters::ParserTree* expr);
