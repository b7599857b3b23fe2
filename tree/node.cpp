// The move of an operator into a new entry, out of line (tree/node.h).
#include "tree/node.h"

std::size_t moveToEntry(LineTrees& line, std::size_t n, Kind kind, bool nega) {
  const std::size_t left = line.nodes[n].left;
  const std::size_t right = line.nodes[n].right;
  const std::size_t entry = appendEntry(line, addOperator(line, kind, left, right));
  settoVAR(line, n, entry, nega);
  return entry;
}
