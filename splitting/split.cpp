// The splitting step on the line form. Whether a subtree is OR-only is read
// from its flag (CheckORonly), so a call costs one walk of the AND nodes below
// the root, and repeating the step on a root takes at most two calls: after
// the first, every OR reached through ANDs is either replaced or has two
// literal operands, which the second call replaces. Recursive over the height
// of the AND region; the program runs on a large stack.
#include "splitting/split.h"

#include "splitting/or_only.h"
#include "tree/node.h"

namespace splitting {

bool convertAndNot2(filters::LineTrees& line, std::size_t Fi, bool isroot, std::size_t& negateFailures) {
  if (Fi == filters::kNoTree) return false;
  const filters::LineNode& node = line.nodes[Fi];
  if (node.kind == filters::VAR) return false;
  const std::size_t left = node.left;
  const std::size_t right = node.right;
  if (node.kind == filters::AND) {
    // Both sides always, the right one also when the left one moved a child.
    const bool l = convertAndNot2(line, left, false, negateFailures);
    const bool r = convertAndNot2(line, right, false, negateFailures);
    return l || r;
  }
  if (CheckORonly(line, Fi)) {
    if (isroot) return false;
    // De Morgan: the subtree becomes an AND of the complemented inputs in a
    // new entry, and its place the complemented literal of that entry.
    if (!NegateAllVar(line, Fi)) ++negateFailures;
    filters::moveToEntry(line, Fi, filters::AND, true);
    return false;
  }
  filters::moveOperatorChildrenOut(line, Fi);
  return true;
}

}  // namespace splitting
