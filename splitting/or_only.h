// OR-only detection and literal inversion, the operations that express an OR
// through AND and complement. The network builder's splitting step and its
// root inversion call CheckORonly and NegateAllVar on the line form; its
// propagation calls NegateVar on the literals of its packed trees. None of
// them adds or removes a node.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tree/node.h"
#include "tree/packed.h"

namespace splitting {

// True when every operator node below `root` is an OR (a lone literal
// counts); false for kNoTree. Read from the node's orOnly flag, which the
// line form keeps for every subtree, so no walk is needed.
inline bool CheckORonly(const filters::LineTrees& line, std::size_t root) {
  return root != filters::kNoTree && line.nodes[root].orOnly;
}

// Rewrites an OR-only tree into its De Morgan dual in place: every OR becomes
// an AND and every literal is complemented. Returns what CheckORonly gave for
// the tree; on a tree that is not OR-only the rewrite stops at each AND met.
// Recursive over the height of the tree, left subtree first, both always.
bool NegateAllVar(filters::LineTrees& line, std::size_t root);

// NegateVar on one literal, for every inverted node at once: a literal reads
// one node, `index`, so only that node's NegateVar can change it, and does
// when `inverted`, complementing the literal and renaming it s<index>.
// Without a branch, since which nodes are inverted is as good as random.
inline void NegateVar(filters::PackedNode& literal, std::int32_t index, bool inverted) {
  literal.nega ^= inverted;
  literal.letter = inverted ? 's' : literal.letter;
  literal.number = inverted ? static_cast<std::uint32_t>(index) : literal.number;
  literal.numbered |= inverted;
}

}  // namespace splitting
