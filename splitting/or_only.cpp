// NegateAllVar on the line form. An OR it turns into an AND is no longer
// OR-only, so its flag goes with it.
#include "splitting/or_only.h"

bool NegateAllVar(LineTrees& line, std::size_t root) {
  if (root == kNoTree) return false;
  LineNode& node = line.nodes[root];
  switch (node.kind) {
    case OR: {
      node.kind = AND;
      node.orOnly = false;
      const std::size_t left = node.left;
      const std::size_t right = node.right;
      const bool l = NegateAllVar(line, left);
      const bool r = NegateAllVar(line, right);
      return l && r;
    }
    case AND:
      return false;
    case VAR:
      node.nega = !node.nega;
      return true;
  }
  return false;
}
