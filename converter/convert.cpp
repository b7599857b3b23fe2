// convertAndNot on the line form. It descends through AND nodes only, never
// into the children of an OR. Recursive over the height of the AND region;
// the program runs on a large stack.
#include "converter/convert.h"

#include "tree/node.h"

namespace gatescribe {

bool convertAndNot(filters::LineTrees& line, std::size_t Fi) {
  if (Fi == filters::kNoTree) return false;
  const filters::LineNode& node = line.nodes[Fi];
  if (node.kind == filters::VAR) return false;
  const std::size_t FLeft = node.left;
  const std::size_t FRight = node.right;
  if (node.kind == filters::AND) {
    // Both sides always, left first, whatever the left one returned.
    const bool testORl = convertAndNot(line, FLeft);
    const bool testORr = convertAndNot(line, FRight);
    return testORl || testORr;
  }
  filters::LineNode& l = line.nodes[FLeft];
  filters::LineNode& r = line.nodes[FRight];
  if (l.kind == filters::VAR && r.kind == filters::VAR) {
    // a | b is ~(~a & ~b): a new AND entry takes over both leaves.
    l.nega = !l.nega;
    r.nega = !r.nega;
    filters::moveToEntry(line, Fi, filters::AND, true);
    return false;
  }
  // The next call rewrites the OR, left with two literal operands.
  filters::moveOperatorChildrenOut(line, Fi);
  return true;
}

}  // namespace gatescribe
