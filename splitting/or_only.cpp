// The three walks visit the left subtree before the right one and always
// visit both, whatever the left one gave. They recurse over the height of the
// tree; the programs run on a large stack.
#include "splitting/or_only.h"

#include <string>

#include "tree/lists.h"
#include "tree/node.h"

bool CheckORonly(const bNode* root) {
  if (root == nullptr || root->kind == AND) return false;
  if (root->kind == VAR) return true;
  const bool l = CheckORonly(root->left);
  const bool r = CheckORonly(root->right);
  return l && r;
}

bool NegateAllVar(bNode* root) {
  if (root == nullptr) return false;
  switch (root->kind) {
    case OR: {
      root->kind = AND;
      const bool l = NegateAllVar(root->left);
      const bool r = NegateAllVar(root->right);
      return l && r;
    }
    case AND:
      return false;
    case VAR:
      root->nega = !root->nega;
      return true;
  }
  return false;
}

void NegateVar(bNode* root, std::int32_t index) {
  if (root == nullptr) return;
  if (root->kind != VAR) {
    NegateVar(root->left, index);
    NegateVar(root->right, index);
    return;
  }
  if (nodeNumberOf(root->name) == index) {
    root->nega = !root->nega;
    root->name = "s" + std::to_string(index);
  }
}
