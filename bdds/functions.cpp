#include "bdds/functions.h"

#include <unordered_set>

namespace bdds {

std::vector<int> supportOf(const bdd& f) {
  std::vector<int> variables;
  std::unordered_set<int> seen, varSeen;
  std::vector<bdd> stack = {f};
  while (!stack.empty()) {
    const bdd node = stack.back();
    stack.pop_back();
    if (node == bddtrue || node == bddfalse || !seen.insert(node.id()).second) continue;
    if (varSeen.insert(bdd_var(node)).second) variables.push_back(bdd_var(node));
    stack.push_back(bdd_low(node));
    stack.push_back(bdd_high(node));
  }
  return variables;
}

}  // namespace bdds
