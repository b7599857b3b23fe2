// NegateAllVar on the line form. An OR it turns into an AND is no longer
// OR-only, so its flag goes with it.
#include "splitting/or_only.h"

namespace splitting {

bool NegateAllVar(filters::LineTrees& line, std::size_t root) {
  if (root == filters::kNoTree) return false;
  filters::LineNode& node = line.nodes[root];
  switch (node.kind) {
    case filters::OR: {
      node.kind = filters::AND;
      node.orOnly = false;
      const std::size_t left = node.left;
      const std::size_t right = node.right;
      const bool l = NegateAllVar(line, left);
      const bool r = NegateAllVar(line, right);
      return l && r;
    }
    case filters::AND:
      return false;
    case filters::VAR:
      node.nega = !node.nega;
      return true;
  }
  return false;
}

}  // namespace splitting
