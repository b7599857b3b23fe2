// The network builder's splitting rules on bNode trees, as stated: OR-only
// detection, literal inversion and the splitting step, each one plain walk.
// The reference builder (builder.h) runs them; the tests compare the
// programs' line-form operations (splitting/) with them call by call.
#pragma once

#include <cstdint>

#include "tests/reference/node.h"

// True when every operator node of `root` is an OR (a lone literal counts);
// false for a null tree.
bool CheckORonly(const bNode* root);

// Rewrites an OR-only tree into its De Morgan dual in place: every OR becomes
// an AND and every literal is inverted. Returns what CheckORonly gave for the
// tree; on a tree that is not OR-only the rewrite stops at each AND met.
bool NegateAllVar(bNode* root);

// Complements every literal whose node number equals `index` and renames it
// "s" followed by `index`.
void NegateVar(bNode* root, std::int32_t index);

// One step on `Fi` (a root when `isroot`). New nodes are appended to
// Functions and Names and named "x" and their node number. True when an
// operator child of an OR was moved out, so that the caller calls again.
bool convertAndNot2(bNode* Fi, bool isroot, FunctionList& Functions, NameList& Names);
