// OR-only detection and literal inversion, the operations that express an OR
// through AND and complement. None of them allocates or frees a node.
#pragma once

#include <cstdint>

struct bNode;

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
