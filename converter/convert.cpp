// convertAndNot on the line form. It descends through AND nodes only, never
// into the children of an OR. Recursive over the height of the AND region;
// the program runs on a large stack.
#include "converter/convert.h"

#include "tree/node.h"

bool convertAndNot(LineTrees& line, std::size_t Fi) {
  if (Fi == kNoTree) return false;
  const LineNode& node = line.nodes[Fi];
  if (node.kind == VAR) return false;
  const std::size_t FLeft = node.left;
  const std::size_t FRight = node.right;
  if (node.kind == AND) {
    // Both sides always, left first, whatever the left one returned.
    const bool testORl = convertAndNot(line, FLeft);
    const bool testORr = convertAndNot(line, FRight);
    return testORl || testORr;
  }
  LineNode& l = line.nodes[FLeft];
  LineNode& r = line.nodes[FRight];
  if (l.kind == VAR && r.kind == VAR) {
    // a | b is ~(~a & ~b): a new AND entry takes over both leaves.
    l.nega = !l.nega;
    r.nega = !r.nega;
    moveToEntry(line, Fi, AND, true);
    return false;
  }
  // The next call rewrites the OR, left with two literal operands.
  moveOperatorChildrenOut(line, Fi);
  return true;
}
