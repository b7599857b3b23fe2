// Walks over parser trees shared by both checks.
#include "check/encode.h"

namespace check {

// Null ends a branch, so a NOT, whose operand is on the right, needs no case of its own. Names are
// added to what the list already holds.
void collectNames(const filters::ParserTree* expr, std::vector<std::string>& names) {
  if (expr == nullptr) return;
  if (expr->getType() == filters::ParserTree::VALUE) {
    names.push_back(expr->getValue());
    return;
  }
  collectNames(expr->getLeft(), names);
  collectNames(expr->getRight(), names);
}

bool hasNotOverOperator(const filters::ParserTree* expr) {
  if (expr == nullptr || expr->getType() == filters::ParserTree::VALUE) return false;
  // The topmost NOT on a path decides without descending: !a gives false, !!a gives true.
  if (expr->getType() == filters::ParserTree::NOT)
    return expr->getRight() == nullptr || expr->getRight()->getType() != filters::ParserTree::VALUE;
  const bool l = hasNotOverOperator(expr->getLeft());
  const bool r = hasNotOverOperator(expr->getRight());
  return l || r;
}

}  // namespace check
