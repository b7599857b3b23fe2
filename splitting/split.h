// The network builder's splitting step: nested operators below an OR move out
// into new nodes until a function is a literal, an OR-only tree or a tree of
// ANDs over literals. An AND below an AND is never split. The builder's
// assembly (builder/assembly.cpp) calls it on every entry of a line.
#pragma once

#include <cstddef>

namespace filters {
struct LineTrees;
}

namespace splitting {

// One step on node `Fi` of `line` (the root of an entry when `isroot`). A
// node that splitting creates becomes the next entry of `line`, and the
// literal left in its place reads that entry. True when an operator child of
// an OR was moved out, so that the caller calls again on the same root.
// `negateFailures` counts the OR-only subtrees on which NegateAllVar
// disagreed with CheckORonly, which the caller reports; trees that this
// system builds give none.
bool convertAndNot2(filters::LineTrees& line, std::size_t Fi, bool isroot, std::size_t& negateFailures);

}  // namespace splitting
