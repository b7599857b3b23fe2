// The moves of operators into new entries, out of line (tree/node.h).
#include "tree/node.h"

namespace filters {

std::size_t moveToEntry(LineTrees& line, std::size_t n, Kind kind, bool nega) {
  const std::size_t left = line.nodes[n].left;
  const std::size_t right = line.nodes[n].right;
  const std::size_t entry = appendEntry(line, addOperator(line, kind, left, right));
  // Node n keeps its index, so the parent that points to it needs no change.
  settoVAR(line, n, entry, nega);
  return entry;
}

void moveOperatorChildrenOut(LineTrees& line, std::size_t orNode) {
  const std::size_t left = line.nodes[orNode].left;
  const std::size_t right = line.nodes[orNode].right;
  // With one entry so far, (a & b) | (c & d) ends up reading entries 2 and 3.
  if (line.nodes[left].kind != VAR) moveToEntry(line, left, line.nodes[left].kind, false);
  if (line.nodes[right].kind != VAR) moveToEntry(line, right, line.nodes[right].kind, false);
  // settoVAR sets only the child's flag; this one was computed when the OR was made.
  line.nodes[orNode].orOnly = true;
}

}  // namespace filters
